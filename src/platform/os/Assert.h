#pragma once
// Programmer mistakes stop the program with the place and the broken condition; bad data never reaches
// an assert (it is logged and replaced by a safe fallback instead).

namespace tw {
using AssertHandler = void (*)(const char* condition, const char* file, int line);
// Replaceable, so that tests can turn a failed assert into an exception.
void SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);
}  // namespace tw

#define TW_ASSERT(cond) ((cond) ? static_cast<void>(0) : ::tw::AssertFailed(#cond, __FILE__, __LINE__))

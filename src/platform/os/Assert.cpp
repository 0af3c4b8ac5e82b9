/*
 * Calls the installed handler first; unless that leaves by throwing, the place and condition are
 * printed to stderr and the program aborts.
 */
#include "platform/os/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace tw {
namespace {
AssertHandler g_handler = nullptr;
}

void SetAssertHandler(AssertHandler handler) {
    g_handler = handler;
}

void AssertFailed(const char* condition, const char* file, int line) {
    if (g_handler) g_handler(condition, file, line);
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}
}  // namespace tw

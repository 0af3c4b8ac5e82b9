/*
 * Links the open places of a thread into a stack through the objects themselves, so they must be
 * destroyed in reverse order of construction.
 */
#include "platform/os/LogPlace.h"

namespace tw {

namespace {
thread_local const LogPlace* g_innermost = nullptr;
}  // namespace

LogPlace::LogPlace(const void* who, Describe describe) : who_(who), describe_(describe), outer_(g_innermost) {
    g_innermost = this;
}

LogPlace::~LogPlace() {
    g_innermost = outer_;
}

std::string LogPlace::Current() {
    const LogPlace* p = g_innermost;
    return p && p->describe_ ? p->describe_(p->who_) : std::string();
}

}  // namespace tw

/*
 * Keeps the last reported focus, initially true, ignores repeated reports, and stores a change
 * before raising it so listeners read the new value.
 */
#include "platform/os/ApplicationFocus.h"

namespace tw {

namespace {
bool g_focused = true;
}

Event<bool>& ApplicationFocus::Changed() {
    static Event<bool> event;
    return event;
}

void ApplicationFocus::Report(bool focused) {
    if (focused == g_focused) return;
    g_focused = focused;
    Changed().Raise(focused);
}

bool ApplicationFocus::Focused() {
    return g_focused;
}

}  // namespace tw

/*
 * Passes taps and releases on to subscribers; callers must set None and Held first if handlers are
 * to read the new state.
 */
#include "input/InputChecker.h"

void InputChecker::InvokeTap() {
    if (TapEvent.HasSubscribers()) TapEvent.Raise();
}

void InputChecker::InvokeRelease() {
    if (ReleaseEvent.HasSubscribers()) ReleaseEvent.Raise();
}

void InputChecker::Reflect(tw::TypeBuilder<InputChecker>& type) {
    type.Method("InvokeTap", &InputChecker::InvokeTap).Method("InvokeRelease", &InputChecker::InvokeRelease);
}

TW_REGISTER_COMPONENT(InputChecker)

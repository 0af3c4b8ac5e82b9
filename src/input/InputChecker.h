#pragma once
#include "platform/event/Event.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// The game's one finger. Before the first touch neither flag is set (a third state readers must tell
// apart); afterwards exactly one of them is. Variants set the flags and raise the events from their
// platform pointer callbacks, each in its own order.
class InputChecker : public tw::Component {
public:
    bool None = false;  // true while no finger is down (set on release)
    bool Held = false;  // true while the finger is down (set on tap)
    tw::Event<> TapEvent;
    tw::Event<> ReleaseEvent;

    // Raise the event when anyone listens; nothing else.
    void InvokeTap();
    void InvokeRelease();

    static void Reflect(tw::TypeBuilder<InputChecker>& type);
};

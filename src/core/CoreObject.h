#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class GameCore;

// A global object of the core scene. The driver (CoreFunctionCaller) discovers every core object once and
// calls the phases PreInit, Init, Activate, Begin on all of them in turn; Deactivate and Finish when the
// driver is disabled and destroyed. Core objects never use the engine's own update messages.
class CoreObject : public tw::Component {
public:
    // The hub; set by the driver just before PreInit (or authored, for objects used before discovery).
    tw::Ref<::GameCore> GameCore;

    virtual void Init() {}
    virtual void PreInit() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void Finish() {}
    virtual void Begin() {}

    // Order inside a phase, lower first; objects of equal priority keep the engine's search order.
    virtual int PhasePriority() const { return 0; }

    static void Reflect(tw::TypeBuilder<CoreObject>& type);
};

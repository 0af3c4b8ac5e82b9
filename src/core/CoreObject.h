#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class GameCore;

// Fixed priorities of core objects inside a phase (lower first; equal priorities keep the engine's search
// order). Only the Init phase has a real dependency chain:
//   Startup            sets StartingLevel                         (Startup)
//   Scroller           reads StartingLevel, builds its grooves    (Carousel)
//   LevelAnchorManager reads the grooves to generate its anchors  (AnchorManager)
// Those three classes override PhasePriority() with these values; everything else keeps Default. The
// order applies to every phase and to the frame loops alike, because the driver sorts its arrays once.
namespace CorePriority {
inline constexpr int Startup = -300;
inline constexpr int Carousel = -200;
inline constexpr int AnchorManager = -100;
inline constexpr int Default = 0;
}  // namespace CorePriority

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

    // Order inside a phase, lower first (see CorePriority).
    virtual int PhasePriority() const { return CorePriority::Default; }

    static void Reflect(tw::TypeBuilder<CoreObject>& type);
};

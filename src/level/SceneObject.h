#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class SceneCore;
class BallCore;
class InputChecker;
class Power;

// Base of all per-level behaviour. The level hub (SceneCore) gives scene objects their lifecycle and,
// while the level is active, their frames; scene objects never use the engine's own update messages.
class SceneObject : public tw::Component {
public:
    tw::Ref<::SceneCore> SceneCore;  // set at Prepare
    tw::Ref<::BallCore> BallCore;    // set at Prepare
    tw::Ref<InputChecker> Finger;    // set on interactables by the level's TapManager at activation
    tw::Ref<::Power> Power;          // set at Prepare
    // Seconds: the fixed step before CommenceFixedUpdate, the frame time before CommenceUpdate.
    float DeltaTime = 0.0f;

    virtual void Init() {}
    virtual void Begin() {}
    virtual void Prepare() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void CommenceFixedUpdate() {}
    virtual void CommenceUpdate() {}

    static void Reflect(tw::TypeBuilder<SceneObject>& type);
};

#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class RigidBody;
}
class BallObj;

// Development aid: the L key kicks the ball straight up with an impulse of Force (N·s).
class LaunchOnLKey : public tw::Component {
public:
    LaunchOnLKey();

    float Force = 0.0f;
    tw::Ref<::BallObj> Ball;

    static void Reflect(tw::TypeBuilder<LaunchOnLKey>& type);

protected:
    void Start() override;
    void Update() override;

private:
    tw::Ref<tw::RigidBody> _ball;
};

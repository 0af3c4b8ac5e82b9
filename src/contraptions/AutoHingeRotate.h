#pragma once
#include "level/SceneObject.h"
#include "platform/physics/JointMotor.h"

namespace tw {
class HingeJoint;
}
class InputSource;

// Turns the hinge on its node at Speed times a constant signal (normally the level's FixedInput, so the
// part runs once the level is powered). Held still until the first physics step.
class AutoHingeRotate : public SceneObject {
public:
    tw::Ref<InputSource> FixedInput;
    float Speed = 0.0f;  // degrees per second

    void Prepare() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<AutoHingeRotate>& type);

private:
    tw::Ref<tw::HingeJoint> _hinge;
    tw::JointMotor _motor;
};

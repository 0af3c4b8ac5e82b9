#pragma once
#include "level/SceneObject.h"
#include "platform/physics/JointMotor.h"

namespace tw {
class HingeJoint;
}
class InputSource;

// Drives the hinge on its node from a signal: output 0 turns it backward at Speed, 0.5 holds it, 1 turns
// it forward at Speed. The motor's force and free spin are those authored on the hinge at Prepare;
// whether the motor is on is the hinge's own setting.
class AddForceToJoint : public SceneObject {
public:
    tw::Ref<::InputSource> InputSource;
    float Speed = 0.0f;  // degrees per second at full deflection

    void Prepare() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<AddForceToJoint>& type);

private:
    void Drive();

    tw::Ref<tw::HingeJoint> _hinge;
    tw::JointMotor _motor;
};

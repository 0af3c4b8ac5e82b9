#pragma once
#include "level/Interactable.h"
#include "platform/physics/JointMotor.h"

namespace tw {
class HingeJoint;
class RigidBody;
}  // namespace tw

// A flipper's switch: the hinge's motor runs while the finger is down and stops when it lifts, so the
// authored motor throws the part and the authored spring brings it back.
class MotorizeHingeSpring : public Interactable {
public:
    float Velocity = 0.0f;  // authored for the reader; the hinge's own motor sets the speed

    void Prepare() override;
    void OnTap() override;
    void OnRelease() override;
    void CommenceFixedUpdate() override;
    // Switches the motor now (for wiring by scene content); the next physics step follows the finger again.
    void ToggleMotor(bool useMotor);

    static void Reflect(tw::TypeBuilder<MotorizeHingeSpring>& type);

private:
    tw::Ref<tw::RigidBody> _rb;
    tw::Ref<tw::HingeJoint> _hinge;
    tw::JointMotor _motor;
    bool _isPulling = false;
};

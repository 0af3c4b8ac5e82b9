/*
 * Rewrites a hinge motor's target velocity from an input signal, once in Prepare and again on each
 * physics step.
 */
#include "contraptions/AddForceToJoint.h"

#include "input/InputSource.h"
#include "input/Remapper.h"
#include "platform/physics/HingeJoint.h"

void AddForceToJoint::Prepare() {
    _hinge = GetComponent<tw::HingeJoint>();
    // Copies the whole motor, because SetMotor later writes all of it back and only the velocity
    // should differ.
    if (const tw::HingeJoint* hinge = _hinge.Get()) _motor = hinge->Motor();
    Drive();
}

void AddForceToJoint::CommenceFixedUpdate() {
    Drive();
}

void AddForceToJoint::Drive() {
    tw::HingeJoint* hinge = _hinge.Get();
    if (!hinge) return;
    // With Speed 90, output 0 sets -90 degrees per second and output 1 sets 90.
    _motor.TargetVelocity = Speed * Remapper::ZeroOneToNegOneOne(::InputSource::OutputOf(InputSource), -1, 1);
    hinge->SetMotor(_motor);
}

void AddForceToJoint::Reflect(tw::TypeBuilder<AddForceToJoint>& type) {
    type.Base<SceneObject>()
        .Field("InputSource", &AddForceToJoint::InputSource)
        .Field("Speed", &AddForceToJoint::Speed);
}

TW_REGISTER_COMPONENT(AddForceToJoint)

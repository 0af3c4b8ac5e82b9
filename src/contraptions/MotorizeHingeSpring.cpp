/*
 * Turns touch into a hinge motor switch: the tap and release handlers only set a flag, and each
 * fixed step passes that flag on to the hinge found in Prepare.
 */
#include "contraptions/MotorizeHingeSpring.h"

#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

void MotorizeHingeSpring::Prepare() {
    _rb = GetComponent<tw::RigidBody>();
    // The hinge is sought on the body's node, so without a body _hinge stays empty and ToggleMotor
    // does nothing.
    if (const tw::RigidBody* rb = _rb.Get()) _hinge = rb->GetNode()->GetComponent<tw::HingeJoint>();
    if (const tw::HingeJoint* hinge = _hinge.Get()) _motor = hinge->Motor();
}

void MotorizeHingeSpring::OnTap() {
    _isPulling = true;
}

void MotorizeHingeSpring::OnRelease() {
    _isPulling = false;
}

void MotorizeHingeSpring::CommenceFixedUpdate() {
    ToggleMotor(_isPulling);
}

void MotorizeHingeSpring::ToggleMotor(bool useMotor) {
    if (tw::HingeJoint* hinge = _hinge.Get()) hinge->SetUseMotor(useMotor);
}

void MotorizeHingeSpring::Reflect(tw::TypeBuilder<MotorizeHingeSpring>& type) {
    type.Base<Interactable>()
        .Field("Velocity", &MotorizeHingeSpring::Velocity)
        .Method("ToggleMotor", &MotorizeHingeSpring::ToggleMotor);
}

TW_REGISTER_COMPONENT(MotorizeHingeSpring)

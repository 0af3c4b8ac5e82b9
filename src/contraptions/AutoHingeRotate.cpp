/*
 * Runs a hinge motor at a velocity proportional to a signal, refreshed on each physics step from a
 * motor copy taken in Prepare.
 */
#include "contraptions/AutoHingeRotate.h"

#include "input/InputSource.h"
#include "platform/os/Log.h"
#include "platform/physics/HingeJoint.h"

void AutoHingeRotate::Prepare() {
    tw::Log::Info("preactivated");
    _hinge = GetComponent<tw::HingeJoint>();
    if (tw::HingeJoint* hinge = _hinge.Get()) {
        _motor = hinge->Motor();
        // Clears the authored target velocity, which would otherwise drive the hinge until the
        // first step.
        _motor.TargetVelocity = 0.0f;
        hinge->SetMotor(_motor);
    }
}

void AutoHingeRotate::CommenceFixedUpdate() {
    tw::HingeJoint* hinge = _hinge.Get();
    if (!hinge) return;
    // Speed 60 at output 0.5 gives 30 degrees per second; output 0 means still, with no remapping
    // to a reverse range.
    _motor.TargetVelocity = Speed * InputSource::OutputOf(FixedInput);
    hinge->SetMotor(_motor);
}

void AutoHingeRotate::Reflect(tw::TypeBuilder<AutoHingeRotate>& type) {
    type.Base<SceneObject>()
        .Field("FixedInput", &AutoHingeRotate::FixedInput)
        .Field("Speed", &AutoHingeRotate::Speed);
}

TW_REGISTER_COMPONENT(AutoHingeRotate)

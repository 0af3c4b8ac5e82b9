/*
 * Spins a rigid body by adding a small rotation to its current one on each physics step. Prepare
 * sets up the body and fixes the sign of the turn; CommenceFixedUpdate picks the speed by Mode,
 * builds the step's quaternion and hands the normalised result to the body. Mode, Speed and the
 * axis are read afresh each step, but a change to Reverse waits for the next Prepare.
 */
#include "contraptions/AutoRotateRigidbody.h"

#include <limits>

#include "input/InputSource.h"
#include "input/Remapper.h"
#include "platform/os/Log.h"
#include "platform/physics/RigidBody.h"

std::span<const tw::EnumName<AutoRotateRigidbody::InputMode>> EnumNamesOf(AutoRotateRigidbody::InputMode) {
    using M = AutoRotateRigidbody::InputMode;
    // Static, because the returned span points into this array after the call ends.
    static constexpr tw::EnumName<M> names[] = {
        {M::Auto, "Auto"}, {M::TurnOnHold, "TurnOnHold"}, {M::ReverseOnHold, "ReverseOnHold"}};
    return names;
}

void AutoRotateRigidbody::Prepare() {
    if (!FixedInput) tw::Log::Warning("no fixed input assigned!!!!");
    _rb = GetComponent<tw::RigidBody>();
    if (tw::RigidBody* rb = _rb.Get()) {
        rb->SetCollisionDetectionMode(tw::CollisionDetection::ContinuousSpeculative);
        rb->SetUseGravity(false);
    }
    _direction = Reverse ? 1.0f : -1.0f;
}

void AutoRotateRigidbody::CommenceFixedUpdate() {
    // Cleared first, so a Mode value outside the three cases turns nothing.
    angularVelocity = 0.0f;
    switch (Mode) {
        case InputMode::Auto:
            angularVelocity = Speed * ::InputSource::OutputOf(FixedInput);
            break;
        case InputMode::TurnOnHold:
            angularVelocity = Speed * ::InputSource::OutputOf(InputSource);
            break;
        case InputMode::ReverseOnHold:
            // With Speed 90 and FixedInput at 1, the finger signal gives -90 at 0, nothing at 0.5
            // and 90 at 1. FixedInput at 0 stops the arm whatever the finger does.
            angularVelocity = Speed * ::InputSource::OutputOf(FixedInput) *
                              Remapper::ZeroOneToNegOneOne(::InputSource::OutputOf(InputSource), -1, 1);
            break;
    }
    tw::RigidBody* rb = _rb.Get();
    if (!rb) return;
    const float axisLength = glm::length(AxisOfRotation);
    // angleAxis needs a unit axis, hence the division; a zero axis gives the identity instead of
    // dividing by zero. At 90 degrees per second, a 0.02 s step turns 1.8 degrees, negative when
    // _direction is -1.
    const glm::quat q = axisLength > 0.0f
                            ? glm::angleAxis(glm::radians(_direction * angularVelocity * DeltaTime),
                                             AxisOfRotation / axisLength)
                            : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Multiplying on the right turns about the body's own axes; the other order would use the
    // world's.
    _targetRotQuat = rb->Rotation() * q;
    // Only the parent's position is followed, not its rotation.
    if (LockToParent)
        if (const tw::RigidBody* parent = Parent.Get()) rb->MovePosition(parent->Position());
    const float length = glm::length(_targetRotQuat);
    // Normalising keeps rounding errors from building up over many steps. Only a zero length is
    // below denorm_min, and it falls back to the identity.
    rb->MoveRotation(length < std::numeric_limits<float>::denorm_min() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                                                       : _targetRotQuat / length);
}

void AutoRotateRigidbody::Reflect(tw::TypeBuilder<AutoRotateRigidbody>& type) {
    type.Base<SceneObject>()
        .Field("Speed", &AutoRotateRigidbody::Speed)
        .Field("AxisOfRotation", &AutoRotateRigidbody::AxisOfRotation)
        .Field("FixedInput", &AutoRotateRigidbody::FixedInput)
        .Field("InputSource", &AutoRotateRigidbody::InputSource)
        .Field("Reverse", &AutoRotateRigidbody::Reverse)
        .Field("Mode", &AutoRotateRigidbody::Mode)
        .Field("Parent", &AutoRotateRigidbody::Parent)
        .Field("LockToParent", &AutoRotateRigidbody::LockToParent);
}

TW_REGISTER_COMPONENT(AutoRotateRigidbody)

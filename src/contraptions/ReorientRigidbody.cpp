/*
 * Drives a body to one constant world rotation. Prepare turns the chosen axis and sign into a
 * vector, and each fixed step requests the rotation built from it, so the turn does not add up
 * over time.
 */
#include "contraptions/ReorientRigidbody.h"

#include "platform/physics/RigidBody.h"

std::span<const tw::EnumName<ReorientRigidbody::Axis>> EnumNamesOf(ReorientRigidbody::Axis) {
    using A = ReorientRigidbody::Axis;
    // Static, because the returned span only points at this array.
    static constexpr tw::EnumName<A> names[] = {{A::X, "X"}, {A::Y, "Y"}, {A::Z, "Z"}};
    return names;
}

void ReorientRigidbody::Prepare() {
    switch (Orientation) {
        case Axis::X:
            _axisOfRotation = {1.0f, 0.0f, 0.0f};
            break;
        case Axis::Y:
            _axisOfRotation = {0.0f, 1.0f, 0.0f};
            break;
        case Axis::Z:
            _axisOfRotation = {0.0f, 0.0f, 1.0f};
            break;
    }
    // Axis Z with Reverse gives (0, 0, -1), a turn of minus one degree.
    if (Reverse) _axisOfRotation = -_axisOfRotation;
    _rigidbody = GetComponent<tw::RigidBody>();
}

void ReorientRigidbody::CommenceFixedUpdate() {
    // The axis read as Euler degrees: a one-degree turn about it.
    if (tw::RigidBody* rb = _rigidbody.Get()) rb->MoveRotation(tw::EulerDegreesToQuat(_axisOfRotation));
}

void ReorientRigidbody::Reflect(tw::TypeBuilder<ReorientRigidbody>& type) {
    type.Base<SceneObject>()
        .Field("Orientation", &ReorientRigidbody::Orientation)
        .Field("Reverse", &ReorientRigidbody::Reverse);
}

TW_REGISTER_COMPONENT(ReorientRigidbody)

/*
 * Derives a node's rotation from the needle's position alone on each update, so the same needle
 * value gives the same angle.
 */
#include "navigation/RotateViaCentredness.h"

#include "navigation/Scroller.h"
#include "platform/scene/Node.h"

RotateViaCentredness::RotateViaCentredness() : tw::Component(tw::TickUpdate) {}

void RotateViaCentredness::Awake() {
    _initialRot = GetNode()->LocalRotation();
}

void RotateViaCentredness::Update() {
    // A zero axis cannot be normalized, so the rotation is left as it is.
    if (!Scroller || glm::dot(Axis, Axis) == 0.0f) return;
    const float s = Reverse ? -1.0f : 1.0f;
    // Needle 0.25 with Angle 360 gives 1080 degrees, three full turns.
    const float degrees = Scroller->Needle * Angle * s * 12.0f;
    // Multiplying on the right turns about the axis in the node's starting orientation.
    GetNode()->SetLocalRotation(_initialRot * glm::angleAxis(glm::radians(degrees), glm::normalize(Axis)));
}

void RotateViaCentredness::Reflect(tw::TypeBuilder<RotateViaCentredness>& type) {
    type.Field("Scroller", &RotateViaCentredness::Scroller)
        .Field("Axis", &RotateViaCentredness::Axis)
        .Field("Angle", &RotateViaCentredness::Angle)
        .Field("Reverse", &RotateViaCentredness::Reverse);
}

TW_REGISTER_COMPONENT(RotateViaCentredness)

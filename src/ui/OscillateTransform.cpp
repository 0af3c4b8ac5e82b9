/*
 * Each frame the node's rotation is rebuilt from the one stored at Awake plus a share of Angle
 * that follows a sine of game time.
 */
#include "ui/OscillateTransform.h"

#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"

OscillateTransform::OscillateTransform() : tw::Component(tw::TickUpdate) {}

void OscillateTransform::Awake() {
    _start = GetNode()->LocalRotation();
}

void OscillateTransform::Update() {
    const double time = GetWorld()->Time().Time();
    const float t = static_cast<float>((std::sin(time * Speed * 2.0 * M_PI) + 1.0) / 2.0);
    // t runs 0..1, so the node rocks between its start and Angle, to one side only: with Angle 10,
    // time 0 gives 5 degrees. Multiplying on the right turns it in its own starting frame.
    GetNode()->SetLocalRotation(_start * glm::quat(glm::radians(Axis * Angle * t)));
}

void OscillateTransform::Reflect(tw::TypeBuilder<OscillateTransform>& type) {
    type.Field("Axis", &OscillateTransform::Axis)
        .Field("Angle", &OscillateTransform::Angle)
        .Field("Speed", &OscillateTransform::Speed);
}

TW_REGISTER_COMPONENT(OscillateTransform)

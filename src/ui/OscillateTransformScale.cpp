/*
 * Two end scales are fixed at Awake, and each Update blends between them by an eased sine of game
 * time while Active is set.
 */
#include "ui/OscillateTransformScale.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"

OscillateTransformScale::OscillateTransformScale() : tw::Component(tw::TickUpdate) {}

void OscillateTransformScale::Awake() {
    _from = GetNode()->LocalScale();
    // Worked out once, so changing Axis or WorldScaler after Awake has no effect. A starting scale
    // of 1 with Axis 1 and WorldScaler 1000 gives 1001.
    _to = _from + Axis * WorldScaler;
}

void OscillateTransformScale::Update() {
    // Switching off leaves the last scale in place. The sine reads game time, so on resuming the
    // scale jumps to wherever the wave has got to.
    if (!Active) return;
    const double time = GetWorld()->Time().Time();
    const float t = static_cast<float>((std::sin(time * Speed * 2.0 * M_PI) + 1.0) / 2.0);
    // The clamp cuts off a curve that overshoots, keeping the scale between the two ends.
    GetNode()->SetLocalScale(glm::mix(_from, _to, std::clamp(Ease(t), 0.0f, 1.0f)));
    GetNode()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void OscillateTransformScale::Reflect(tw::TypeBuilder<OscillateTransformScale>& type) {
    type.Field("WorldScaler", &OscillateTransformScale::WorldScaler)
        .Field("Axis", &OscillateTransformScale::Axis)
        .Field("Ease", &OscillateTransformScale::Ease)
        .Field("Speed", &OscillateTransformScale::Speed)
        .Field("Active", &OscillateTransformScale::Active)
        .Method("Oscillate", &OscillateTransformScale::Oscillate);
}

TW_REGISTER_COMPONENT(OscillateTransformScale)

/*
 * Each frame the node is placed at its starting position plus a blend of From and To, the blend
 * following a sine of game time.
 */
#include "ui/OscillatePosition.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"

OscillatePosition::OscillatePosition() : tw::Component(tw::TickUpdate) {}

void OscillatePosition::Awake() {
    // Later positions are worked out from this one, so the sway does not add up over frames.
    _start = GetNode()->LocalPosition();
}

void OscillatePosition::Update() {
    const double time = GetWorld()->Time().Time();
    // Maps the sine from -1..1 to 0..1. With Speed 1 and no TimeOffset, time 0 is halfway, 0.25 s
    // is at To and 0.75 s at From.
    const float t = static_cast<float>((std::sin((time + TimeOffset) * Speed * 2.0 * M_PI) + 1.0) / 2.0);
    GetNode()->SetLocalPosition(_start + glm::mix(From, To, std::clamp(t, 0.0f, 1.0f)));
}

void OscillatePosition::Reflect(tw::TypeBuilder<OscillatePosition>& type) {
    type.Field("From", &OscillatePosition::From)
        .Field("To", &OscillatePosition::To)
        .Field("Speed", &OscillatePosition::Speed)
        .Field("TimeOffset", &OscillatePosition::TimeOffset);
}

TW_REGISTER_COMPONENT(OscillatePosition)

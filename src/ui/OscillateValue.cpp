/*
 * Update adds to one running phase, and SinValue reads it without changing it, so callers share
 * the same wave.
 */
#include "ui/OscillateValue.h"

#include <cmath>

#include "platform/scene/World.h"

OscillateValue::OscillateValue() : tw::Component(tw::TickUpdate) {}

float OscillateValue::SinValue(float offset, float speedMultiplier) const {
    return std::sin(_phase * speedMultiplier + offset);
}

void OscillateValue::Update() {
    // Adding up steps, rather than multiplying total time by Speed, lets Speed change without a
    // jump in phase.
    _phase += Speed * GetWorld()->Time().DeltaTime();
}

void OscillateValue::Reflect(tw::TypeBuilder<OscillateValue>& type) {
    type.Field("Speed", &OscillateValue::Speed);
}

TW_REGISTER_COMPONENT(OscillateValue)

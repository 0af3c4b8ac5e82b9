/*
 * Each fixed step of a pulse advances _pulsedness, and the step after it reaches 1 resets it to 0,
 * so the last value written is the easing at its start.
 */
#include "input/FingerPulse.h"

#include "level/Power.h"

void FingerPulse::OnTap() {
    _pulsing = true;
}

void FingerPulse::CommenceFixedUpdate() {
    if (!_pulsing) return;
    if (_pulsedness < 1.0f) {
        _pulsedness += DeltaTime * PulseSpeed;
    } else {
        _pulsing = false;
        _pulsedness = 0.0f;
    }
    // Progress keeps running while the power is off; only Output stands still.
    if (Power && Power->On) Output = Easing.Evaluate(_pulsedness);
}

void FingerPulse::Reflect(tw::TypeBuilder<FingerPulse>& type) {
    type.Base<InputSource>()
        .Field("PulseSpeed", &FingerPulse::PulseSpeed)
        .Field("Easing", &FingerPulse::Easing);
}

TW_REGISTER_COMPONENT(FingerPulse)

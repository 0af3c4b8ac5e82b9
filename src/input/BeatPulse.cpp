/*
 * Plays an eased pulse that restarts on every Interval-th beat, or through Pulse, and holds its
 * last output once progress reaches 1.
 */
#include "input/BeatPulse.h"

void BeatPulse::CountBeat() {
    ++_beatCount;
    // With Interval 4, beats 4, 8 and 12 restart the pulse.
    if (_beatCount == Interval) {
        _beatCount = 0;
        _pulsedness = 0.0f;
    }
}

void BeatPulse::CommenceFixedUpdate() {
    if (_pulsedness < 1.0f) {
        _pulsedness += DeltaTime * Speed;
        Output = Ease(_pulsedness);
    }
}

void BeatPulse::Reflect(tw::TypeBuilder<BeatPulse>& type) {
    type.Base<BeatInput>()
        .Field("Speed", &BeatPulse::Speed)
        .Field("Ease", &BeatPulse::Ease)
        .Field("Interval", &BeatPulse::Interval)
        .Method("Pulse", &BeatPulse::Pulse);
}

TW_REGISTER_COMPONENT(BeatPulse)

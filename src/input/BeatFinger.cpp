/*
 * Raises and lowers an output on chosen beats of alternating up and down phases. CountBeat tracks
 * the phase and asks for a ramp through ChangeDirection, which sets a flag and notifies listeners;
 * fixed steps then run the flagged ramp until it reaches its end.
 */
#include "input/BeatFinger.h"

void BeatFinger::ChangeDirection(bool up) {
    (up ? _needToIncreaseOutput : _needToDecreaseOutput) = true;
    ChangedDirection.Raise(up);
}

// With UpInterval 4, an up phase entered from a down phase sees n = 2, 3, 4, 1. The last of these
// switches to down yet is still tested against UpBeat, so UpBeat 1 fires on the switching beat.
void BeatFinger::CountBeat() {
    const int c = _beatCount;
    _beatCount = c + 1;
    int n = c + 1;
    // The phase in force before this beat decides which test applies, also on the beat that switches it.
    if (GoingUp) {
        if (c == UpInterval) _beatCount = 1, n = 1, GoingUp = false;
        if (n == UpBeat) ChangeDirection(true);
    } else {
        if (c == DownInterval) _beatCount = 1, n = 1, GoingUp = true;
        if (n == DownBeat) ChangeDirection(false);
    }
}

// The flag clears on the step that finds Output already at 1 or more, which also trims any
// overshoot.
void BeatFinger::Increase() {
    if (Output < 1.0f)
        Output += DeltaTime * IncreaseSpeed;
    else
        Output = 1.0f, _needToIncreaseOutput = false;
}

void BeatFinger::Decrease() {
    if (Output > 0.0f)
        Output -= DeltaTime * DecreaseSpeed;
    else
        Output = 0.0f, _needToDecreaseOutput = false;
}

void BeatFinger::CommenceFixedUpdate() {
    if (_needToIncreaseOutput) Increase();
    if (_needToDecreaseOutput) Decrease();
}

void BeatFinger::Reflect(tw::TypeBuilder<BeatFinger>& type) {
    type.Base<BeatInput>()
        .Field("IncreaseSpeed", &BeatFinger::IncreaseSpeed)
        .Field("DecreaseSpeed", &BeatFinger::DecreaseSpeed)
        .Field("GoingUp", &BeatFinger::GoingUp)
        .Field("UpInterval", &BeatFinger::UpInterval)
        .Field("DownInterval", &BeatFinger::DownInterval)
        .Field("UpBeat", &BeatFinger::UpBeat)
        .Field("DownBeat", &BeatFinger::DownBeat)
        .Method("ChangeDirection", &BeatFinger::ChangeDirection)
        .Method("Increase", &BeatFinger::Increase)
        .Method("Decrease", &BeatFinger::Decrease);
}

TW_REGISTER_COMPONENT(BeatFinger)

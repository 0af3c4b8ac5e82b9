/*
 * Kicks the ball with an impulse along the node's forward axis, in one of two modes chosen by
 * UseInputTheshold. The tap and release handlers serve event mode, while the fixed step compares
 * the source's output with the thresholds in the other mode. Both paths require an occupied
 * trigger zone and end in Pulse, which combines the signs.
 */
#include "contraptions/PulseInDirection.h"

#include "input/InputChecker.h"
#include "input/InputSource.h"
#include "level/BallCore.h"
#include "level/TriggerZone.h"
#include "platform/scene/Node.h"

void PulseInDirection::Activate() {
    TriggerReactor::Activate();
    if (Reverse) _direction = -1.0f;
}

bool PulseInDirection::BallInside() const {
    const TriggerZone* zone = _trigger.Get();
    return zone && zone->IsOccupied;
}

// The signs multiply: a release (-1) with Reverse set (-1) gives +1, a push along the forward
// axis.
void PulseInDirection::Pulse(float sign) {
    if (::BallCore* ball = BallCore.Get())
        ball->ForceInDir(sign * Force * GetNode()->Forward() * _direction, tw::ForceMode::Impulse);
}

void PulseInDirection::OnTap() {
    if (!UseInputTheshold && PulseOnDown && BallInside()) Pulse(1.0f);
}

void PulseInDirection::OnRelease() {
    if (!UseInputTheshold && PulseOnUp && BallInside()) Pulse(-1.0f);
}

void PulseInDirection::CommenceFixedUpdate() {
    if (!UseInputTheshold || !BallInside()) return;
    const float output = ::InputSource::OutputOf(InputSource);
    const InputChecker* finger = Finger.Get();
    // The latches make each crossing pulse once: a hold gives at most one forward kick, a release one back.
    if (finger && finger->Held) {
        _pulsingBackward = false;
        // With FillThreshold 0.8, outputs of 0.7, 0.85 and 0.9 during one hold kick once, at 0.85.
        if (PulseOnDown && !_pulsingForward && output > FillThreshold) {
            Pulse(1.0f);
            _pulsingForward = true;
        }
    } else {
        // A missing Finger counts as not held, so this branch runs then too.
        _pulsingForward = false;
        if (PulseOnUp && !_pulsingBackward && output < EmptyThreshold) {
            Pulse(-1.0f);
            _pulsingBackward = true;
        }
    }
}

void PulseInDirection::Reflect(tw::TypeBuilder<PulseInDirection>& type) {
    type.Base<TriggerReactor>()
        .Field("Force", &PulseInDirection::Force)
        .Field("PulseOnDown", &PulseInDirection::PulseOnDown)
        .Field("PulseOnUp", &PulseInDirection::PulseOnUp)
        .Field("UseInputTheshold", &PulseInDirection::UseInputTheshold)
        .Field("FillThreshold", &PulseInDirection::FillThreshold)
        .Field("EmptyThreshold", &PulseInDirection::EmptyThreshold)
        .Field("InputSource", &PulseInDirection::InputSource)
        .Field("Reverse", &PulseInDirection::Reverse);
}

TW_REGISTER_COMPONENT(PulseInDirection)

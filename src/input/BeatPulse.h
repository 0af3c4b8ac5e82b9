#pragma once
#include "input/BeatInput.h"
#include "platform/anim/AnimationCurve.h"

// A pulse shaped by an ease curve, restarted every `Interval` beats.
class BeatPulse : public BeatInput {
public:
    float Speed = 1.0f;  // progress per second
    tw::AnimationCurve Ease = tw::AnimationCurve::Linear(0, 0, 1, 1);
    int Interval = 1;

    void CountBeat() override;
    void CommenceFixedUpdate() override;
    void Pulse() { _pulsedness = 0.0f; }

    static void Reflect(tw::TypeBuilder<BeatPulse>& type);

private:
    float _pulsedness = 0.0f;
};

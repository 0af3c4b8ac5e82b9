#pragma once
#include "input/InputSource.h"
#include "platform/anim/AnimationCurve.h"

// A one-shot pulse started by each tap: progress runs 0..1 at PulseSpeed per second and Output follows
// Easing; a tap during a pulse does not restart it. The curve should start and end at rest.
class FingerPulse : public InputSource {
public:
    float PulseSpeed = 8.0f;
    tw::AnimationCurve Easing = tw::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    void OnTap() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<FingerPulse>& type);

private:
    bool _pulsing = false;
    float _pulsedness = 0.0f;
};

#pragma once
#include "input/InputSource.h"
#include "platform/anim/AnimationCurve.h"

// A signal that fills while the finger is held and empties while it is lifted, each at its own rate
// (per second, times the level power) and along its own ease curve. Each tap or release spreads the
// whole curve over the distance still to go, so a reversal never jumps.
class FingerTimer : public InputSource {
public:
    float FillSpeed = 1.0f;
    tw::AnimationCurve FillEase = tw::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float EmptySpeed = 1.0f;
    tw::AnimationCurve EmptyEase = tw::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // The emptying follows the fill curve (from its start), not its own.
    bool LinkedEases = false;

    void Prepare() override;
    void OnTap() override;
    void OnRelease() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<FingerTimer>& type);

private:
    float _secondaryRange = 0.0f;
    float _initialOutput = 0.0f;
};

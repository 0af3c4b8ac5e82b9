/*
 * Moves linear progress in _trueOutput towards 1 or 0 and derives Output from it through an ease
 * curve. A tap or release restarts that progress from the current Output, and the fixed steps then
 * measure how far it has come since.
 */
#include "input/FingerTimer.h"

#include <algorithm>

#include "input/InputChecker.h"
#include "level/Power.h"

namespace {
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}
}  // namespace

void FingerTimer::Prepare() {
    if (LinkedEases) EmptyEase = FillEase;
}

void FingerTimer::OnTap() {
    // Tapped at 0.4, the range is 0.6, so progress 0.7 is halfway and a linear ease gives 0.4 +
    // 0.5 * 0.6 = 0.7.
    _trueOutput = Output;
    _initialOutput = Output;
    _secondaryRange = 1.0f - Output;
}

void FingerTimer::OnRelease() {
    _trueOutput = Output;
    _initialOutput = Output;
    _secondaryRange = Output;
}

void FingerTimer::CommenceFixedUpdate() {
    const InputChecker* finger = Finger.Get();
    const float onness = Power ? Power->Onness : 0.0f;
    if (finger && finger->Held) {
        // The step that reaches 1 still writes Output, so returning here leaves the finished value
        // standing.
        if (_trueOutput >= 1.0f) return;
        _trueOutput = std::clamp(_trueOutput + FillSpeed * DeltaTime * onness, 0.0f, 1.0f);
        const float t = InverseLerp(_initialOutput, 1.0f, _trueOutput);
        Output = _initialOutput + FillEase.Evaluate(t) * _secondaryRange;
    } else if (finger && finger->None) {
        if (_trueOutput <= 0.0f) return;
        _trueOutput = std::clamp(_trueOutput - EmptySpeed * DeltaTime * onness, 0.0f, 1.0f);
        const float t = InverseLerp(_initialOutput, 0.0f, _trueOutput);
        Output = _initialOutput - EmptyEase.Evaluate(t) * _secondaryRange;
    } else {
        // Without a finger, or before its first touch, the last starting value is held.
        Output = _initialOutput;
    }
}

void FingerTimer::Reflect(tw::TypeBuilder<FingerTimer>& type) {
    type.Base<InputSource>()
        .Field("FillSpeed", &FingerTimer::FillSpeed)
        .Field("FillEase", &FingerTimer::FillEase)
        .Field("EmptySpeed", &FingerTimer::EmptySpeed)
        .Field("EmptyEase", &FingerTimer::EmptyEase)
        .Field("LinkedEases", &FingerTimer::LinkedEases);
}

TW_REGISTER_COMPONENT(FingerTimer)

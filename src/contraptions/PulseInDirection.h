#pragma once
#include "level/TriggerReactor.h"

class InputSource;

// A pulse pad: kicks the ball inside its volume with one impulse along the node's forward axis (or
// backward). Event mode kicks forward on a tap and backward on a release; threshold mode kicks forward
// once per hold when the source rises above FillThreshold, and backward once per release when it falls
// below EmptyThreshold.
class PulseInDirection : public TriggerReactor {
public:
    float Force = 0.0f;  // N·s
    bool PulseOnDown = false;
    bool PulseOnUp = false;
    bool UseInputTheshold = false;
    float FillThreshold = 0.0f;
    float EmptyThreshold = 0.0f;
    tw::Ref<::InputSource> InputSource;
    bool Reverse = false;

    void Activate() override;
    void OnTap() override;
    void OnRelease() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<PulseInDirection>& type);

private:
    bool BallInside() const;
    void Pulse(float sign);

    float _direction = 1.0f;
    bool _pulsingForward = false;
    bool _pulsingBackward = false;
};

#pragma once
#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"
#include "platform/anim/AnimationCurve.h"

// One pulse of its rect's scale towards MaxScale and back, along PulseEase; a pulse asked for while one
// runs is ignored.
class ButtonPulse : public LiveCoreObject {
public:
    float Speed = 1.0f;  // pulses per second
    glm::vec2 MaxScale{1.2f};
    tw::AnimationCurve PulseEase = tw::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);

    void Init() override;
    void CoreUpdate() override;
    void Pulse();
    bool IsPulsing() const { return _isPulsing; }

    static void Reflect(tw::TypeBuilder<ButtonPulse>& type);

private:
    glm::vec2 _initialScale{1.0f};
    float _timer = 0.0f;
    bool _isPulsing = false;
};

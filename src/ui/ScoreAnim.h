#pragma once
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/time/Routine.h"
#include "ui/ScoreDisplay.h"

namespace tw {
class RectTransform;
}

// A simpler results clock: a second after a win it winds the needle (the same turns as the three-star
// clock) while the face grows in over PostDuration seconds of winding.
class ScoreAnim : public ScoreDisplay {
public:
    tw::Ref<tw::RectTransform> ClockFace, _needle;
    std::vector<tw::Ref<tw::RectTransform>> Notches;
    tw::AnimationCurve ScaleEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    float AnimSpeed = 1.0f;     // turns per second
    float PostDuration = 1.0f;  // turns over which the face grows in

    void Init() override;
    void AcknowledgeNewScore(const VictoryReport& report) override;

    static void Reflect(tw::TypeBuilder<ScoreAnim>& type);

private:
    tw::Routine Wind(float turns);
};

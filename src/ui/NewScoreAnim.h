#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/time/Routine.h"
#include "ui/ScoreDisplay.h"

namespace tw {
class RectTransform;
}
class StarThresholdManager;

// The plainest results clock: over WindDuration seconds the face grows in and the needle turns by the
// run's whole stage count (0 within gold, 1 within silver, else 2) in degrees.
class NewScoreAnim : public ScoreDisplay {
public:
    tw::Ref<::StarThresholdManager> STM;  // authored; else the hub's
    tw::Ref<tw::RectTransform> ClockFace, _needle;
    tw::AnimationCurve ScaleEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    float WindDuration = 1.0f;  // seconds

    void AcknowledgeNewScore(const VictoryReport& report) override;

    // The whole-number counterpart of ThreeStarDisplay::Turns.
    static int WholeTurns(int lapTime, int gold, int silver);

    static void Reflect(tw::TypeBuilder<NewScoreAnim>& type);

private:
    tw::Routine Wind(int turns);
};

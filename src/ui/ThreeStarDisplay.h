#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/event/Event.h"
#include "platform/time/Routine.h"
#include "ui/ScoreDisplay.h"

namespace tw {
class Animator;
class CanvasRenderer;
class RectTransform;
}  // namespace tw
class SoundPrompter;
class StarThresholdManager;

// The scoreboard's clock with three stars. It grows in as the level under the needle becomes centred
// in the row view, shows that level's best star count, and after a win replays the run: the clock scales
// in, the needle winds one turn per gold time and a second up to the silver time (hiding a notch at each
// full turn), the clock scales out, the stars fill in and, for new stars, the star animation plays with a
// sound per star. SafeToShowPopup then says a pop-up will not cover the stars.
class ThreeStarDisplay : public ScoreDisplay {
public:
    static constexpr float FadeDuration = 0.4f;  // seconds of a clock fade
    static constexpr float ZoomOutWait = 0.8f;   // seconds the camera takes back to the row
    static constexpr float PopupDelay = 0.5f;    // seconds from the end to SafeToShowPopup

    tw::Ref<::StarThresholdManager> StarThresholdManager;  // authored
    tw::Ref<tw::RectTransform> ClockFace;
    tw::Ref<tw::RectTransform> _needle;
    std::vector<tw::Ref<tw::RectTransform>> Notches;  // 0..2; 2 hides at one turn, 1 at two
    float AnimSpeed = 1.0f;                           // turns per second
    float turnsMade = 0.0f;
    glm::vec3 Angle{0.0f};
    float ClockScale = 0.0f;  // 0 hidden, 1 full; the clock is hidden outside a replay
    tw::AnimationCurve ClockScaleEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<tw::Ref<tw::RectTransform>> Anchors, StarRects, StarFGRects;
    std::vector<tw::Ref<tw::CanvasRenderer>> StarFills;  // alpha 1 = earned
    std::vector<tw::Ref<tw::CanvasRenderer>> StarBGs;
    tw::AnimationCurve StarBGScaleEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    tw::AnimationCurve StarFGScaleEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    tw::AnimationCurve StarBGAlphaEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    tw::AnimationCurve FocusEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    tw::Ref<::SoundPrompter> SoundPrompter;  // authored; else the hub's

    tw::Event<> SafeToShowPopup;

    // Needle turns for a lap of `lapTime` ms: a turn per gold time, then a second up to silver, at most 2.
    static float Turns(int lapTime, int gold, int silver);
    // Notches at full size; then, after `turns`, notch 2 hidden from one turn on and notch 1 from two.
    static void ShowNotches(const std::vector<tw::Ref<tw::RectTransform>>& notches);
    static void HidePassedNotches(const std::vector<tw::Ref<tw::RectTransform>>& notches, float turns);

    void Init() override;
    void CoreUpdate() override;
    void SwitchScoreDisplay(int level) override;
    void AcknowledgeNewScore(const VictoryReport& report) override;
    void Interrupt() override;

    void ChangeStarCount(int stars);
    // Called by the star animation as star 1, 2, 3 appears; a star beyond the run's count stays silent.
    void PingSound(int star);
    void SafeToShow();
    void FinishedAnim();

    int AcknowledgedStars() const { return _acknowledgedStars; }
    bool Replaying() const { return _replaying; }

    static void Reflect(tw::TypeBuilder<ThreeStarDisplay>& type);

private:
    tw::Routine Replay(int level, float turns, int stars, bool newStars);
    tw::Routine Fade(bool in);
    tw::Routine Wind(float turns);
    tw::Routine RaisePopupLater();
    void Play(const char* path);
    void ClockLoop(bool on);

    tw::Ref<tw::Animator> _animator;
    int _acknowledgedStars = 0;
    bool _replaying = false;
    bool _clockLoopOn = false;
};

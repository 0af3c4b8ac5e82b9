/*
 * Drives the star clock in two layers. CoreUpdate sets scales and alphas each frame from the row
 * position and ClockScale, while the coroutines started by a victory report change ClockScale, the
 * needle and the star fills over time. AcknowledgeNewScore starts Replay, which fades the clock
 * in, winds it, shows the new star count and fades it out. The sequence ends by raising
 * SafeToShowPopup, unless Interrupt cuts it short.
 */
#include "ui/ThreeStarDisplay.h"

#include <glm/gtc/quaternion.hpp>

#include "audio/AudioPaths.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "navigation/Scroller.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Mathf.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/RectTransform.h"
#include "results/StarThresholdManager.h"
#include "results/VictoryReporter.h"

namespace {
// Gives null both for an index past the end and for an empty entry, so lists shorter than three
// are tolerated.
template <class T>
T* At(const std::vector<tw::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}
void ScaleNode(tw::Component* c, const glm::vec3& scale) {
    if (c) c->GetNode()->SetLocalScale(scale);
}
}  // namespace

// With gold 10000 and silver 15000, a lap of 5000 gives 0.5, 12500 gives 1.5, and 15000 or more
// gives 2. If silver is not above gold, a lap that fails the first test fails the second too, so
// the division by their difference is never by zero.
float ThreeStarDisplay::Turns(int lapTime, int gold, int silver) {
    const float lap = static_cast<float>(lapTime);
    if (lap < static_cast<float>(gold)) return lap / static_cast<float>(gold);
    if (lap < static_cast<float>(silver))
        return (lap - static_cast<float>(gold)) / static_cast<float>(silver - gold) + 1.0f;
    return 2.0f;
}

void ThreeStarDisplay::Init() {
    ScoreDisplay::Init();
    _animator = GetNode()->GetComponent<tw::Animator>();
    // An authored reference wins; the hub only fills an empty one.
    if (!SoundPrompter)
        if (const ::GameCore* hub = GameCore.Get()) SoundPrompter = hub->SoundPrompter;
    if (!StarThresholdManager)
        if (const ::GameCore* hub = GameCore.Get()) StarThresholdManager = hub->StarThresholdManager;
}

void ThreeStarDisplay::CoreUpdate() {
    const ::Scroller* scroller = _scroller.Get();
    const float centred = scroller ? scroller->AbsCentredness : 1.0f;
    // Both factors must be high for the stars to show: centredness 0.5 on the full row gives 0.5
    // with a linear curve, and a focused level gives 0. Without a scroller the level counts as
    // centred.
    const float c = centred * FocusEase(FocusT());
    const float b = StarBGScaleEase(c);
    const float f = StarFGScaleEase(c);
    const float a = StarBGAlphaEase(c);
    // ClockScale is applied here, so a value set by Fade or Interrupt shows at the next
    // CoreUpdate.
    ScaleNode(ClockFace.Get(), {b * ClockScale, b * ClockScale, 0.0f});
    // Counts 2, 1, 0; testing before the decrement keeps the unsigned index from wrapping.
    for (size_t i = 3; i-- > 0;) {
        if (tw::RectTransform* anchor = At(Anchors, i)) anchor->AnchoredPosition = {0.0f, 95.0f * b};
        ScaleNode(At(StarRects, i), glm::vec3(b));
        ScaleNode(At(StarFGRects, i), glm::vec3(f));
        if (tw::CanvasRenderer* bg = At(StarBGs, i)) bg->SetAlpha(a);
    }
}

void ThreeStarDisplay::SwitchScoreDisplay(int level) {
    const ::VictoryReporter* reporter = _reporter.Get();
    if (!reporter) {
        if (const ::GameCore* hub = GameCore.Get()) reporter = hub->VictoryReporter.Get();
    }
    // A level without an entry shows no stars instead of keeping those of the previous level.
    if (!reporter || level < 0 || static_cast<size_t>(level) >= reporter->StarsEarned.size()) {
        ChangeStarCount(0);
        return;
    }
    ChangeStarCount(reporter->StarsEarned[static_cast<size_t>(level)]);
}

void ThreeStarDisplay::ChangeStarCount(int stars) {
    // The fills light from the first: 2 stars set fills 0 and 1 to full alpha and fill 2 to none.
    for (size_t i = 0; i < 3; ++i)
        if (tw::CanvasRenderer* fill = At(StarFills, i))
            fill->SetAlpha(static_cast<int>(i) < stars ? 1.0f : 0.0f);
}

void ThreeStarDisplay::AcknowledgeNewScore(const VictoryReport& report) {
    // This also drops a pending RaisePopupLater, so an earlier report cannot raise its event
    // during the new replay.
    StopAllCoroutines();  // a second report restarts the replay
    if (report.NewStarCount)
        if (tw::Animator* animator = _animator.Get()) animator->SetTrigger("wait");
    // Two full turns is the fallback when the level has no thresholds.
    float turns = 2.0f;
    if (const ::StarThresholdManager* man = StarThresholdManager.Get())
        if (const StarThreshold* t = man->Thresholds(report.Level))
            turns = Turns(report.LapTime, t->GoldThreshold, t->SilverThreshold);
    if (tw::RectTransform* needle = _needle.Get()) needle->GetNode()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    ShowNotches(Notches);
    _replaying = true;
    StartCoroutine(Replay(report.Level, turns, report.StarCount, report.NewStarCount));
}

tw::Routine ThreeStarDisplay::Replay(int level, float turns, int stars, bool newStars) {
    co_await tw::Seconds{ZoomOutWait};
    co_await Fade(true);
    co_await Wind(turns);
    SwitchScoreDisplay(level);
    // Not awaited: the clock shrinks while the sequence goes on. Without new stars the 0.5 s delay
    // below is longer than the 0.4 s fade.
    StartCoroutine(Fade(false));
    if (!newStars) {
        co_await tw::Seconds{PopupDelay};
        _replaying = false;
        SafeToShowPopup.Raise();
        co_return;
    }
    // Must be set before "ping", because PingSound compares against it while the animation runs.
    // From here _replaying stays true until the animation calls FinishedAnim or SafeToShow.
    _acknowledgedStars = stars;
    if (tw::Animator* animator = _animator.Get()) {
        animator->SetTrigger("ping");
    } else {
        // Without a star animation nothing would ever end the sequence.
        FinishedAnim();
    }
}

// Moves ClockScale along its curve, forwards or backwards: after 0.1 s of 0.4, p is 0.25, and the
// curve is read at 0.25 going in or 0.75 going out. The final assignment lands on exactly 1 or 0
// whatever the curve ends at.
tw::Routine ThreeStarDisplay::Fade(bool in) {
    float elapsed = FrameTime();
    auto apply = [&] {
        const float p = tw::Mathf::Clamp01(elapsed / FadeDuration);
        ClockScale = ClockScaleEase(in ? p : 1.0f - p);
    };
    apply();
    co_await tw::NextFrame{};
    while (elapsed < FadeDuration) {
        elapsed += FrameTime();
        apply();
        co_await tw::NextFrame{};
    }
    ClockScale = in ? 1.0f : 0.0f;
}

// Here t counts turns, not seconds, so 1.5 turns at AnimSpeed 1 take about 1.5 s, and a quarter
// turn is -90 degrees. The loop stops at the first t at or past the target, so the needle can end
// up to one frame's step beyond it.
tw::Routine ThreeStarDisplay::Wind(float turns) {
    ShowNotches(Notches);
    float t = 0.0f;
    turnsMade = 0.0f;
    ClockLoop(true);
    while (t < turns) {
        t += FrameTime() * AnimSpeed;
        turnsMade = t;
        HidePassedNotches(Notches, t);
        Angle = {0.0f, 0.0f, -360.0f * turnsMade};
        if (tw::RectTransform* needle = _needle.Get())
            needle->GetNode()->SetLocalRotation(tw::EulerDegreesToQuat(Angle));
        co_await tw::NextFrame{};
    }
    ClockLoop(false);
    Play(AudioPaths::ClockEnd);
}

void ThreeStarDisplay::PingSound(int star) {
    if (star == 1)
        Play(AudioPaths::Star1Appear);
    else if (star == 2 && _acknowledgedStars >= 2)
        Play(AudioPaths::Star2Appear);
    else if (star == 3 && _acknowledgedStars >= 3)
        Play(AudioPaths::Star3Appear);
}

void ThreeStarDisplay::SafeToShow() {
    StartCoroutine(RaisePopupLater());
}

void ThreeStarDisplay::FinishedAnim() {
    StartCoroutine(RaisePopupLater());
}

tw::Routine ThreeStarDisplay::RaisePopupLater() {
    co_await tw::Seconds{PopupDelay};
    // Cleared before the event so that listeners already see Replaying() as false.
    _replaying = false;
    SafeToShowPopup.Raise();
}

void ThreeStarDisplay::Interrupt() {
    // Kept before the flag is cleared, since the animator is reset only if a replay was running.
    const bool wasReplaying = _replaying;
    // Stops the pop-up delay too, so an interrupted replay does not raise SafeToShowPopup. The
    // stopped Fade and Wind can no longer hide the clock or end its loop sound, so both are done
    // here.
    StopAllCoroutines();
    _replaying = false;
    ClockScale = 0.0f;
    ClockLoop(false);
    // A replay stopped between "wait" and the end of the star animation would leave the stars hidden.
    if (wasReplaying)
        if (tw::Animator* animator = _animator.Get()) {
            // A trigger still waiting to be used could otherwise start the star animation after
            // the jump to "Idle".
            animator->ResetTrigger("wait");
            animator->ResetTrigger("ping");
            animator->Play("Idle");
        }
}

void ThreeStarDisplay::Play(const char* path) {
    if (::SoundPrompter* sounds = SoundPrompter.Get()) sounds->PlaySound(path);
}

void ThreeStarDisplay::ClockLoop(bool on) {
    _clockLoopOn = on;
    if (::SoundPrompter* sounds = SoundPrompter.Get()) sounds->PlayClockLoop(on);
}

void ThreeStarDisplay::ShowNotches(const std::vector<tw::Ref<tw::RectTransform>>& notches) {
    for (const auto& notch : notches)
        ScaleNode(notch.Get(), glm::vec3(1.0f));
}

void ThreeStarDisplay::HidePassedNotches(const std::vector<tw::Ref<tw::RectTransform>>& notches,
                                         float turns) {
    // Two separate tests, so a long frame that passes both turns at once still hides both notches.
    if (turns >= 1.0f) ScaleNode(At(notches, 2), glm::vec3(0.0f));
    if (turns >= 2.0f) ScaleNode(At(notches, 1), glm::vec3(0.0f));
}

void ThreeStarDisplay::Reflect(tw::TypeBuilder<ThreeStarDisplay>& type) {
    // turnsMade, Angle and ClockScale are not registered; the replay code writes them at run time.
    type.Base<ScoreDisplay>()
        .Field("StarThresholdManager", &ThreeStarDisplay::StarThresholdManager)
        .Field("ClockFace", &ThreeStarDisplay::ClockFace)
        .Field("_needle", &ThreeStarDisplay::_needle)
        .Field("Notches", &ThreeStarDisplay::Notches)
        .Field("AnimSpeed", &ThreeStarDisplay::AnimSpeed)
        .Field("ClockScaleEase", &ThreeStarDisplay::ClockScaleEase)
        .Field("Anchors", &ThreeStarDisplay::Anchors)
        .Field("StarRects", &ThreeStarDisplay::StarRects)
        .Field("StarFGRects", &ThreeStarDisplay::StarFGRects)
        .Field("StarFills", &ThreeStarDisplay::StarFills)
        .Field("StarBGs", &ThreeStarDisplay::StarBGs)
        .Field("StarBGScaleEase", &ThreeStarDisplay::StarBGScaleEase)
        .Field("StarFGScaleEase", &ThreeStarDisplay::StarFGScaleEase)
        .Field("StarBGAlphaEase", &ThreeStarDisplay::StarBGAlphaEase)
        .Field("FocusEase", &ThreeStarDisplay::FocusEase)
        .Field("SoundPrompter", &ThreeStarDisplay::SoundPrompter)
        .Method("PingSound", &ThreeStarDisplay::PingSound)
        .Method("SafeToShow", &ThreeStarDisplay::SafeToShow)
        .Method("FinishedAnim", &ThreeStarDisplay::FinishedAnim);
}

TW_REGISTER_COMPONENT(ThreeStarDisplay)

/*
 * A reported win is turned into a number of needle turns from the hub's star thresholds, and a
 * coroutine plays it. After a second's wait, one running value, counted in turns, drives the
 * notches, the face's growth and the needle together. The clock sound loops while the needle winds
 * and gives way to an end sound.
 */
#include "ui/ScoreAnim.h"

#include "audio/AudioPaths.h"
#include "audio/SoundPrompter.h"
#include "platform/anim/Mathf.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "results/StarThreshold.h"
#include "ui/ThreeStarDisplay.h"

void ScoreAnim::Init() {
    ScoreDisplay::Init();
    // The face stays at zero scale until a wind grows it.
    if (tw::RectTransform* face = ClockFace.Get()) face->GetNode()->SetLocalScale(glm::vec3(0.0f));
}

void ScoreAnim::AcknowledgeNewScore(const VictoryReport& report) {
    tw::Log::Info(tw::Format("ACKNOWLEDGED new score on level {0}. Time: {1}", report.Level, report.LapTime));
    const StarThreshold* t = HubThresholds(report.Level);
    // A level without thresholds gets the full 2 turns.
    const float turns =
        t ? ThreeStarDisplay::Turns(report.LapTime, t->GoldThreshold, t->SilverThreshold) : 2.0f;
    // Only one wind may drive the needle at a time, so a new win replaces the one still running.
    StopAllCoroutines();
    StartCoroutine(Wind(turns));
}

tw::Routine ScoreAnim::Wind(float turns) {
    ThreeStarDisplay::ShowNotches(Notches);
    float waited = 0.0f;
    while (waited < 1.0f) {
        waited += FrameTime();
        co_await tw::NextFrame{};
    }
    tw::Log::Info(tw::Format("Turns: {0}", turns));
    if (::SoundPrompter* sounds = HubSounds()) sounds->PlayClockLoop(true);
    float t = 0.0f;
    // t counts turns, not seconds: at AnimSpeed 2, 1.5 turns take about 0.75 s. With 0 turns the
    // loop is skipped and only the end sound follows.
    while (t < turns) {
        t += FrameTime() * AnimSpeed;
        ThreeStarDisplay::HidePassedNotches(Notches, t);
        // Growth is measured in turns too: with PostDuration 1, a wind of half a turn brings the
        // curve's input only to about 0.5.
        const float grow = PostDuration > 0.0f ? tw::Mathf::Clamp01(t / PostDuration) : 0.0f;
        if (tw::RectTransform* face = ClockFace.Get())
            face->GetNode()->SetLocalScale(glm::vec3(ScaleEase(grow)));
        // The angle is set from t each frame, not added to: t = 0.25 gives -90 degrees and t = 1 a
        // full turn.
        if (tw::RectTransform* needle = _needle.Get())
            needle->GetNode()->SetLocalRotation(tw::EulerDegreesToQuat({0.0f, 0.0f, -360.0f * t}));
        co_await tw::NextFrame{};
    }
    // The sounds are looked up again, since frames have passed since the loop was started.
    if (::SoundPrompter* sounds = HubSounds()) {
        sounds->PlayClockLoop(false);
        sounds->PlaySound(AudioPaths::ClockEnd);
    }
    tw::Log::Info("SCORE.");
}

void ScoreAnim::Reflect(tw::TypeBuilder<ScoreAnim>& type) {
    type.Base<ScoreDisplay>()
        .Field("ClockFace", &ScoreAnim::ClockFace)
        .Field("_needle", &ScoreAnim::_needle)
        .Field("Notches", &ScoreAnim::Notches)
        .Field("ScaleEase", &ScoreAnim::ScaleEase)
        .Field("AnimSpeed", &ScoreAnim::AnimSpeed)
        .Field("PostDuration", &ScoreAnim::PostDuration);
}

TW_REGISTER_COMPONENT(ScoreAnim)

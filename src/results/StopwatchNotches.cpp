/*
 * Maps the stopwatch's time to a star stage and a fraction within it. Prepare copies the level's
 * thresholds; each update recomputes both values from the clock, and a changed stage goes through
 * SwitchStage, which plays the sound and raises SwitchedStage. Without thresholds or a clock, or
 * in solo play, the update does nothing. When the level is deactivated, Revert announces stage 0.
 */
#include "results/StopwatchNotches.h"

#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "level/SceneCore.h"
#include "platform/anim/Mathf.h"
#include "platform/audio/AudioEmitter.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "results/LevelStopwatch.h"
#include "results/StarThresholdManager.h"

void StopwatchNotches::Prepare() {
    const ::SceneCore* level = SceneCore.Get();
    const ::GameCore* hub = level && !level->PlayingSolo ? level->GameCore.Get() : nullptr;
    if (!hub) return;
    StarMan = hub->StarThresholdManager;
    _soundPrompter = hub->SoundPrompter;
    const ::StarThresholdManager* man = StarMan.Get();
    if (!man) return;
    const int number = level->ThisLevelNumber;
    if (const StarThreshold* t = man->Thresholds(number))
        _starThreshold = *t;
    else if (number < 0 || static_cast<size_t>(number) >= man->LevelThresholds.size())
        tw::Log::Error(tw::Format("<color=red>No star thresholds for level {0}</color>", number));
}

void StopwatchNotches::Activate() {
    if (_wiredHub) _wiredHub->LevelDeactivated.Unsubscribe(this, &StopwatchNotches::Revert);
    _wiredHub = SceneCore;
    if (_wiredHub) _wiredHub->LevelDeactivated.Subscribe(this, &StopwatchNotches::Revert);
}

void StopwatchNotches::Deactivate() {
    if (_wiredHub) _wiredHub->LevelDeactivated.Unsubscribe(this, &StopwatchNotches::Revert);
    _wiredHub = nullptr;
}

void StopwatchNotches::SwitchStage(int stage) {
    if (::SoundPrompter* sounds = _soundPrompter.Get()) sounds->PlaySound(Emitter.Get());
    _stage = stage;
    SwitchedStage.Raise(stage);
}

void StopwatchNotches::CommenceUpdate() {
    const ::SceneCore* level = SceneCore.Get();
    const ::LevelStopwatch* clock = LevelStopwatch.Get();
    if (!level || level->PlayingSolo || !_starThreshold || !clock) return;
    const auto ms = static_cast<float>(clock->TimeInMilliseconds);
    const auto g = static_cast<float>(_starThreshold->GoldThreshold);
    const auto s = static_cast<float>(_starThreshold->SilverThreshold);
    const auto b = static_cast<float>(_starThreshold->BronzeThreshold);
    int stage;
    float fraction;
    // With the default times, 42000 ms is stage 1 at fraction 0.5 and 69000 ms is stage 2 at 0.5;
    // past 90000 ms the fraction stays 0.
    if (ms > b) {
        stage = 3;
        fraction = 0.0f;
    } else if (ms > s) {
        stage = 2;
        fraction = tw::Mathf::InverseLerp(s, b, ms);
    } else if (ms > g) {
        stage = 1;
        fraction = tw::Mathf::InverseLerp(g, s, ms);
    } else {
        stage = 0;
        // A gold threshold of 0 would otherwise divide by zero at time 0.
        fraction = g == 0.0f ? 0.0f : tw::Mathf::Clamp01(ms / g);
    }
    // FractionCompleted is written after the stage change is raised, so during SwitchedStage it
    // still holds the previous update's value.
    if (stage != _stage) SwitchStage(stage);
    FractionCompleted = fraction;
}

void StopwatchNotches::Reflect(tw::TypeBuilder<StopwatchNotches>& type) {
    type.Base<SceneObject>()
        .Field("LevelStopwatch", &StopwatchNotches::LevelStopwatch)
        .Field("Emitter", &StopwatchNotches::Emitter)
        .Method("Revert", &StopwatchNotches::Revert);
}

TW_REGISTER_COMPONENT(StopwatchNotches)

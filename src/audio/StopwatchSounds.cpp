/*
 * Ties an audio loop to a stopwatch's events: starting plays LoopEmitter, while stopping and
 * pausing share one handler that silences it. The subscriptions last from Activate to Deactivate,
 * and _listenedTo holds the stopwatch they were made on.
 */
#include "audio/StopwatchSounds.h"

#include "platform/audio/AudioEmitter.h"
#include "results/LevelStopwatch.h"

void StopwatchSounds::Activate() {
    BespokeSound::Activate();
    if (LevelStopwatch* watch = Stopwatch.Get()) {
        watch->StopCounting.Subscribe(this, &StopwatchSounds::StopTicking);
        watch->PauseCounting.Subscribe(this, &StopwatchSounds::StopTicking);
        watch->StartCounting.Subscribe(this, &StopwatchSounds::StartTicking);
        _listenedTo = watch;
    }
}

void StopwatchSounds::Deactivate() {
    BespokeSound::Deactivate();
    // Goes through the remembered reference rather than Stopwatch, so reassigning that field while
    // active leaves no handler behind on the earlier stopwatch. Each Subscribe in Activate needs
    // its matching line here.
    if (LevelStopwatch* watch = _listenedTo.Get()) {
        watch->StopCounting.Unsubscribe(this, &StopwatchSounds::StopTicking);
        watch->PauseCounting.Unsubscribe(this, &StopwatchSounds::StopTicking);
        watch->StartCounting.Unsubscribe(this, &StopwatchSounds::StartTicking);
    }
    _listenedTo.Reset();
}

void StopwatchSounds::StartTicking() {
    PlayEmitterSound(LoopEmitter.Get());
}

void StopwatchSounds::StopTicking() {
    StopEmitterSound(LoopEmitter.Get());
}

void StopwatchSounds::Reflect(tw::TypeBuilder<StopwatchSounds>& type) {
    type.Base<BespokeSound>()
        .Field("Stopwatch", &StopwatchSounds::Stopwatch)
        .Field("LoopEmitter", &StopwatchSounds::LoopEmitter)
        .Method("StartTicking", &StopwatchSounds::StartTicking)
        .Method("StopTicking", &StopwatchSounds::StopTicking);
}

TW_REGISTER_COMPONENT(StopwatchSounds)

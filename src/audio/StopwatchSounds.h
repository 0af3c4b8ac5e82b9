#pragma once
#include "audio/BespokeSound.h"

class LevelStopwatch;

// The stopwatch's ticking: the loop plays while the level's stopwatch counts and stops when it is
// paused or stopped.
class StopwatchSounds : public BespokeSound {
public:
    tw::Ref<LevelStopwatch> Stopwatch;
    tw::Ref<tw::AudioEmitter> LoopEmitter;

    void Activate() override;
    void Deactivate() override;
    void StartTicking();
    void StopTicking();

    static void Reflect(tw::TypeBuilder<StopwatchSounds>& type);

private:
    tw::Ref<LevelStopwatch> _listenedTo;
};

#pragma once
#include <optional>

#include "level/SceneObject.h"
#include "platform/event/Event.h"
#include "results/StarThreshold.h"

namespace tw {
class AudioEmitter;
}
class LevelStopwatch;
class StarThresholdManager;
class SoundPrompter;

// Tracks which star stage the running clock is in, for the stopwatch model: 0 within the gold time, 1
// within silver, 2 within bronze, 3 past bronze, and how far through its stage the run is. Each stage
// change is announced (and its sound played) once.
class StopwatchNotches : public SceneObject {
public:
    tw::Ref<::LevelStopwatch> LevelStopwatch;  // authored
    tw::Ref<::StarThresholdManager> StarMan;   // from the game hub in Prepare
    tw::Ref<tw::AudioEmitter> Emitter;         // the stage-change sound (authored)
    float FractionCompleted = 0.0f;            // 0..1 through the current stage

    tw::Event<int> SwitchedStage;  // the new stage

    int Stage() const { return _stage; }
    void SwitchStage(int stage);
    void Revert() { SwitchStage(0); }

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<StopwatchNotches>& type);

private:
    std::optional<StarThreshold> _starThreshold;  // this level's times; empty leaves the tracker idle
    tw::Ref<::SoundPrompter> _soundPrompter;
    int _stage = 0;
    tw::Ref<::SceneCore> _wiredHub;
};

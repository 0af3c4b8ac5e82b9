#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level/SceneObject.h"

class LevelStopwatch;
class StopwatchNotches;

// The stopwatch's hand: one full turn per star stage while the clock runs, held when it pauses, and back
// to rest over about a second when it stops.
class StopwatchDial : public SceneObject {
public:
    tw::Ref<LevelStopwatch> Stopwatch;    // authored
    tw::Ref<StopwatchNotches> TimeStage;  // authored: the fraction of the current stage
    glm::vec3 Axis{0.0f, 1.0f, 0.0f};     // in the hand's own frame; the hand turns about −Axis
    float resetTimer = 0.0f;              // progress of the return to rest, 0..1

    void Count();
    void Pause();
    void Reset();
    bool Ticking() const { return _tick; }

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<StopwatchDial>& type);

private:
    tw::Routine Revert();
    void Unwire();
    glm::quat _initialRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool _tick = false;
    tw::CoroutineHandle _reverting;
    tw::Ref<LevelStopwatch> _wired;
};

#pragma once
#include <glm/glm.hpp>

#include "level/SceneObject.h"

class StopwatchNotches;

// One notch on the stopwatch's rim: out while the run is within its stage, slid in (0.017 units along
// its own −right axis) once the run has overshot it.
class StopwatchNotch : public SceneObject {
public:
    tw::Ref<StopwatchNotches> TimerStage;  // authored
    int StageUp = 0;                       // the highest stage in which the notch stays out

    void CheckStage(int stage);
    void Protract() { Switch(0.0f); }
    void Retract() { Switch(1.0f); }
    // 0 out, 1 in.
    void Switch(float inp);

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;

    static void Reflect(tw::TypeBuilder<StopwatchNotch>& type);

private:
    glm::vec3 _initialPos{0.0f};
    tw::Ref<StopwatchNotches> _wired;
};

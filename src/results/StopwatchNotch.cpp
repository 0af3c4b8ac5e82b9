/*
 * Slides a notch in or out when the stage tracker announces a stage. The position is computed from
 * the rest position taken in Prepare, so repeated calls do not drift.
 */
#include "results/StopwatchNotch.h"

#include "platform/scene/Node.h"
#include "results/StopwatchNotches.h"

namespace {
constexpr float kTravel = 0.017f;  // metres the notch slides in
}

void StopwatchNotch::Prepare() {
    _initialPos = GetNode()->LocalPosition();
}

void StopwatchNotch::Activate() {
    if (_wired) _wired->SwitchedStage.Unsubscribe(this, &StopwatchNotch::CheckStage);
    _wired = TimerStage;
    if (_wired) _wired->SwitchedStage.Subscribe(this, &StopwatchNotch::CheckStage);
}

void StopwatchNotch::Deactivate() {
    if (_wired) _wired->SwitchedStage.Unsubscribe(this, &StopwatchNotch::CheckStage);
    _wired = nullptr;
}

void StopwatchNotch::CheckStage(int stage) {
    // With StageUp 1 the notch is out in stages 0 and 1, and in from stage 2.
    Switch(StageUp < stage ? 1.0f : 0.0f);
}

void StopwatchNotch::Switch(float inp) {
    tw::Node& node = *GetNode();
    // The node's own right axis expressed in its parent's space, which is the space of the local
    // position.
    const glm::vec3 right = node.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    node.SetLocalPosition(_initialPos + right * (-kTravel * inp));
}

void StopwatchNotch::Reflect(tw::TypeBuilder<StopwatchNotch>& type) {
    type.Base<SceneObject>()
        .Field("TimerStage", &StopwatchNotch::TimerStage)
        .Field("StageUp", &StopwatchNotch::StageUp)
        .Method("Protract", &StopwatchNotch::Protract)
        .Method("Retract", &StopwatchNotch::Retract);
}

TW_REGISTER_COMPONENT(StopwatchNotch)

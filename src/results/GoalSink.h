#pragma once
#include "level/SceneObject.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/time/Routine.h"

namespace tw {
class Animator;
class Node;
}  // namespace tw
class VictoryZone;

// The ball's last moment: when it reaches the goal it leaves play at once, so a look-alike takes its place
// where it was and sinks into the cup (shaped by authored curves), while the goal's celebration plays
// (the trigger "celebrate" on its animator).
class GoalSink : public SceneObject {
public:
    tw::Ref<::VictoryZone> VictoryZone;  // authored
    tw::Ref<tw::Node> SinkingBall;       // authored: the look-alike, inactive at rest
    tw::Ref<tw::Node> Bottom;            // authored: where it ends, inside the cup
    tw::Ref<tw::Animator> Celebration;   // optional
    float Duration = 0.6f;               // seconds
    tw::AnimationCurve PathEase = tw::AnimationCurve::EaseInOut(0, 0, 1, 1);  // 0..1 of the way down
    tw::AnimationCurve ScaleEase = tw::AnimationCurve::Linear(0, 1, 1, 0);    // of the look-alike's size

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;

    void Sink();
    bool Sinking() const { return _sinking; }

    static void Reflect(tw::TypeBuilder<GoalSink>& type);

private:
    tw::Routine SinkFrom(glm::vec3 from);
    void Rest();

    tw::Ref<::VictoryZone> _wired;
    glm::vec3 _restScale{1.0f};
    bool _sinking = false;
};

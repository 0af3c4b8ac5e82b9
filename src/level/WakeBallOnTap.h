#pragma once
#include "level/SceneObject.h"
#include "platform/time/Routine.h"

// Wakes the level's ball on a tap, then ignores taps for Cooldown seconds. It listens to the level's
// finger itself (it is no Interactable, so the tap manager does not reach it): subscribed at Activate,
// unsubscribed at Deactivate, so only while its level is active.
class WakeBallOnTap : public SceneObject {
public:
    float Cooldown = 0.0f;  // seconds

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
    void OnTap();

    static void Reflect(tw::TypeBuilder<WakeBallOnTap>& type);

private:
    bool _coolingDown = false;
    tw::CoroutineHandle _cooldown;
    tw::Ref<::BallCore> _ballCore;
    tw::Ref<InputChecker> _finger;
};

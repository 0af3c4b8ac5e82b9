#pragma once
#include <glm/glm.hpp>

#include "level/TriggerReactor.h"
#include "platform/event/Event.h"
#include "platform/time/Routine.h"

namespace tw {
class Node;
}

// Fires the ball: optionally snaps it to LaunchOrigin, then one impulse of MaxThrust × the multiplier
// (N·s) along AimDirection(), then cools down for CoolDown seconds. What asks for a launch, and whether the
// ball must be in the launcher's trigger volume, is up to each variant; Launch itself checks neither.
class Launcher : public TriggerReactor {
public:
    float MaxThrust = 0.0f;
    tw::Ref<tw::Node> LaunchOrigin;  // optional
    tw::Ref<tw::Node> Target;
    float CoolDown = 0.0f;  // seconds
    float Delay = 0.0f;     // seconds between the request and the launch
    bool CoolingDown = false;
    tw::Event<> Launched;

    // The one entry point: now, or after Delay with the multiplier captured now.
    void Launch(float thrustMultiplier);
    void CommitToLaunch(float thrustMultiplier);
    // Unit vector from the origin (or the ball) to Target; zero when they coincide.
    virtual glm::vec3 AimDirection();

    static void Reflect(tw::TypeBuilder<Launcher>& type);

protected:
    bool BallInside() const;

private:
    tw::Routine DelayedLaunch(float delay, float overrideThrust);
    tw::Routine Cooldown(float cooldown);
};

/*
 * Shoots the ball towards a target, after an optional delay, and then starts a cooldown. Launch
 * reaches CommitToLaunch directly or through the DelayedLaunch coroutine, and CommitToLaunch does
 * the shot itself. Neither checks BallInside or CoolingDown: a caller that cares must test them
 * first.
 */
#include "contraptions/Launcher.h"

#include "audio/HapticPrompter.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "level/TriggerZone.h"
#include "platform/scene/Node.h"

void Launcher::Launch(float thrustMultiplier) {
    // A zero or negative Delay fires within this call.
    if (Delay > 0.0f)
        StartCoroutine(DelayedLaunch(Delay, thrustMultiplier));
    else
        CommitToLaunch(thrustMultiplier);
}

tw::Routine Launcher::DelayedLaunch(float delay, float overrideThrust) {
    co_await tw::Seconds{delay};
    CommitToLaunch(overrideThrust);
}

void Launcher::CommitToLaunch(float thrustMultiplier) {
    ::BallCore* ball = BallCore.Get();
    // Placed at the origin before the impulse, so the ball leaves from the same point AimDirection
    // measures from.
    if (ball)
        if (const tw::Node* origin = LaunchOrigin.Get()) ball->MoveTransform(origin->Position());
    const glm::vec3 d = AimDirection();
    // MaxThrust 20 with a multiplier of 0.5 gives an impulse of 10.
    if (ball) ball->Launch(d, MaxThrust * thrustMultiplier, tw::ForceMode::Impulse);
    if (SceneCore && !SceneCore->PlayingSolo)
        if (::HapticPrompter* haptics = SceneCore->HapticPrompter.Get()) haptics->PlayLauncherImpact();
    // Raised even when there was no ball, and before the cooldown starts, so listeners run ahead
    // of this shot's CoolingDown.
    Launched.Raise();
    StartCoroutine(Cooldown(CoolDown));
}

tw::Routine Launcher::Cooldown(float cooldown) {
    CoolingDown = true;
    co_await tw::Seconds{cooldown};
    CoolingDown = false;
}

glm::vec3 Launcher::AimDirection() {
    const tw::Node* target = Target.Get();
    if (!target) return glm::vec3(0.0f);
    // The start point is the launch origin, else the ball's position, else the world origin.
    glm::vec3 from(0.0f);
    if (const tw::Node* origin = LaunchOrigin.Get())
        from = origin->Position();
    else if (const ::BallCore* ball = BallCore.Get())
        from = ball->CurrentPos();
    const glm::vec3 v = target->Position() - from;
    const float len = glm::length(v);
    // An offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8); nearly coincident points give
    // zero rather than a division by almost nothing.
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

// Reads the zone's own flag, so it works for launchers that do not listen to its events; no zone
// counts as empty.
bool Launcher::BallInside() const {
    const TriggerZone* zone = _trigger.Get();
    return zone && zone->IsOccupied;
}

void Launcher::Reflect(tw::TypeBuilder<Launcher>& type) {
    type.Base<TriggerReactor>()
        .Field("MaxThrust", &Launcher::MaxThrust)
        .Field("LaunchOrigin", &Launcher::LaunchOrigin)
        .Field("Target", &Launcher::Target)
        .Field("CoolDown", &Launcher::CoolDown)
        .Field("Delay", &Launcher::Delay)
        .Method("Launch", &Launcher::Launch)
        .Method("CommitToLaunch", &Launcher::CommitToLaunch);
}

TW_REGISTER_COMPONENT(Launcher)

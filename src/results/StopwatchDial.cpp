/*
 * Turns a clock hand in response to three events of the stopwatch. Prepare stores the rest
 * rotation, Activate subscribes, and CommenceUpdate then sets the hand from the stage fraction
 * while _tick is set. Reset clears _tick and starts a coroutine that eases the hand back, so the
 * frame update and the coroutine do not both write the rotation.
 */
#include "results/StopwatchDial.h"

#include "platform/scene/Node.h"
#include "results/LevelStopwatch.h"
#include "results/StopwatchNotches.h"

namespace {
// Normalised linear interpolation along the shorter way round.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the longer
    // arc, so one end is flipped.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                    a.z + (b.z - a.z) * t));
}
}  // namespace

void StopwatchDial::Prepare() {
    _initialRot = GetNode()->LocalRotation();
}

void StopwatchDial::Activate() {
    Unwire();
    _wired = Stopwatch;
    if (!_wired) return;
    _wired->StartCounting.Subscribe(this, &StopwatchDial::Count);
    _wired->PauseCounting.Subscribe(this, &StopwatchDial::Pause);
    _wired->StopCounting.Subscribe(this, &StopwatchDial::Reset);
}

void StopwatchDial::Deactivate() {
    Unwire();
}

void StopwatchDial::Unwire() {
    if (!_wired) return;
    _wired->StartCounting.Unsubscribe(this, &StopwatchDial::Count);
    _wired->PauseCounting.Unsubscribe(this, &StopwatchDial::Pause);
    _wired->StopCounting.Unsubscribe(this, &StopwatchDial::Reset);
    _wired = nullptr;
}

void StopwatchDial::Count() {
    // A return to rest still under way would otherwise fight the running hand for a second.
    StopCoroutine(_reverting);
    _tick = true;
}

void StopwatchDial::Pause() {
    _tick = false;
}

void StopwatchDial::Reset() {
    _tick = false;
    StopCoroutine(_reverting);
    _reverting = StartCoroutine(Revert());
}

tw::Routine StopwatchDial::Revert() {
    const glm::quat from = GetNode()->LocalRotation();
    resetTimer = 0.0f;
    while (resetTimer < 1.0f) {
        resetTimer += DeltaTime;
        // The last step sets the rest rotation itself, because the timer can pass 1 and
        // interpolating would then overshoot.
        GetNode()->SetLocalRotation(resetTimer >= 1.0f ? _initialRot : Nlerp(from, _initialRot, resetTimer));
        co_await tw::NextFrame{};
    }
}

void StopwatchDial::CommenceUpdate() {
    if (!_tick || !TimeStage) return;
    const float degrees = TimeStage->FractionCompleted * 360.0f;
    // Built from the rest rotation each frame, so errors do not add up: a fraction of 0.25 gives a
    // 90 degree turn. Axis must not be zero, as it is normalised.
    GetNode()->SetLocalRotation(_initialRot * glm::angleAxis(glm::radians(degrees), -glm::normalize(Axis)));
}

void StopwatchDial::Reflect(tw::TypeBuilder<StopwatchDial>& type) {
    type.Base<SceneObject>()
        .Field("Stopwatch", &StopwatchDial::Stopwatch)
        .Field("TimeStage", &StopwatchDial::TimeStage)
        .Field("Axis", &StopwatchDial::Axis)
        .Method("Count", &StopwatchDial::Count)
        .Method("Pause", &StopwatchDial::Pause)
        .Method("Reset", &StopwatchDial::Reset);
}

TW_REGISTER_COMPONENT(StopwatchDial)

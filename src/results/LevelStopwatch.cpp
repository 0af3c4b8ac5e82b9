/*
 * Times a run by adding up DeltaTime on each update while not paused, under the control of other
 * objects' events. Activate subscribes to the operator, the ball, the goal and the hub, and Unwire
 * removes those subscriptions. The start, pause and stop methods each change the state first and
 * then raise their own event for listeners.
 */
#include "results/LevelStopwatch.h"

#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "platform/os/Log.h"
#include "results/CoinOperator.h"
#include "results/VictoryZone.h"

void LevelStopwatch::StartTheClock() {
    Timer = 0.0f;
    Paused = false;
    StartCounting.Raise();
}

void LevelStopwatch::PauseTheClock() {
    // Timer and TimeInMilliseconds are left alone, so a listener to PauseCounting can still read
    // the run's time.
    Paused = true;
    PauseCounting.Raise();
}

void LevelStopwatch::StopTheClock() {
    Paused = true;
    Timer = 0.0f;
    // Cleared before the event goes out, so a listener to StopCounting reads zero and not the last
    // run's time.
    TimeInMilliseconds = 0;
    StopCounting.Raise();
}

void LevelStopwatch::Prepare() {
    Paused = true;
    // The hub's operator replaces an authored one. This has to happen before Activate, which
    // refuses to wire the clock without an operator.
    if (SceneCore) Operator = SceneCore->CoinOperator;
}

void LevelStopwatch::Activate() {
    // At the first missing piece the clock is left unwired, so it never runs.
    if (!Operator) return tw::Log::Error("<color=red>Assign Operator</color>");
    if (!BallCore) return tw::Log::Error("<color=red>Assign BallCore</color>");
    if (!VictoryZone) return tw::Log::Error("<color=red>Assign VictoryZone</color>");
    Unwire();
    Operator->Dispensed.Subscribe(this, &LevelStopwatch::StartTheClock);
    BallCore->IAmDead.Subscribe(this, &LevelStopwatch::StopTheClock);
    VictoryZone->Victory.Subscribe(this, &LevelStopwatch::PauseTheClock);
    if (SceneCore) SceneCore->LevelDeactivated.Subscribe(this, &LevelStopwatch::StopTheClock);
    _wiredOperator = Operator;
    _wiredBall = BallCore;
    _wiredGoal = VictoryZone;
    _wiredHub = SceneCore;
}

void LevelStopwatch::Deactivate() {
    Unwire();
}

void LevelStopwatch::Unwire() {
    if (_wiredOperator) _wiredOperator->Dispensed.Unsubscribe(this, &LevelStopwatch::StartTheClock);
    if (_wiredBall) _wiredBall->IAmDead.Unsubscribe(this, &LevelStopwatch::StopTheClock);
    if (_wiredGoal) _wiredGoal->Victory.Unsubscribe(this, &LevelStopwatch::PauseTheClock);
    if (_wiredHub) _wiredHub->LevelDeactivated.Unsubscribe(this, &LevelStopwatch::StopTheClock);
    _wiredOperator = nullptr;
    _wiredBall = nullptr;
    _wiredGoal = nullptr;
    _wiredHub = nullptr;
}

void LevelStopwatch::CommenceUpdate() {
    if (Paused) return;
    Timer += DeltaTime;
    // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest: 1.2346 seconds
    // become 1235.1 and are stored as 1235.
    TimeInMilliseconds = static_cast<int>(static_cast<double>(Timer) * 1000.0 + 0.5);
}

void LevelStopwatch::Reflect(tw::TypeBuilder<LevelStopwatch>& type) {
    type.Base<SceneObject>()
        .Field("VictoryZone", &LevelStopwatch::VictoryZone)
        .Required()
        .Field("Operator", &LevelStopwatch::Operator)
        .Method("StartTheClock", &LevelStopwatch::StartTheClock)
        .Method("PauseTheClock", &LevelStopwatch::PauseTheClock)
        .Method("StopTheClock", &LevelStopwatch::StopTheClock);
}

TW_REGISTER_COMPONENT(LevelStopwatch)

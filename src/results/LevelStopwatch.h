#pragma once
#include "level/SceneObject.h"
#include "platform/event/Event.h"

class VictoryZone;
class CoinOperator;

// The level's run clock: starts when the ball is dispensed, pauses when the ball reaches the goal, and
// stops (back to zero) when the ball dies, after the victory has been reported, or when the level is
// deactivated. Counts seconds; publishes whole milliseconds, the unit of every stored lap time.
class LevelStopwatch : public SceneObject {
public:
    tw::Ref<::VictoryZone> VictoryZone;  // authored
    tw::Ref<CoinOperator> Operator;      // the level hub's, taken in Prepare
    bool Paused = true;
    float Timer = 0.0f;          // seconds
    int TimeInMilliseconds = 0;  // Timer rounded to the nearest millisecond, halves up

    tw::Event<> StartCounting;  // started from zero
    tw::Event<> PauseCounting;  // paused, time kept
    tw::Event<> StopCounting;   // stopped and reset to zero

    void StartTheClock();
    void PauseTheClock();
    void StopTheClock();

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<LevelStopwatch>& type);

private:
    void Unwire();
    // What Activate subscribed to, so that Deactivate removes exactly that.
    tw::Ref<CoinOperator> _wiredOperator;
    tw::Ref<::BallCore> _wiredBall;
    tw::Ref<::VictoryZone> _wiredGoal;
    tw::Ref<::SceneCore> _wiredHub;
};

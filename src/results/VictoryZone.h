#pragma once
#include "level/TriggerReactor.h"
#include "platform/event/Event.h"

class GameCore;
class LevelStopwatch;
class VictoryDanceAnimator;
class VictoryReporter;
class Scroller;
class StateController;
class SoundPrompter;
class HapticPrompter;

// The goal: takes the ball out of play as it enters, notes the clock's time, plays the level-complete
// sounds and starts the victory dance; when the dance has done its jumps the victory is accepted,
// reported, and the camera leaves the level. Without a stopwatch the goal reports a tutorial completion.
class VictoryZone : public TriggerReactor {
public:
    tw::Event<> GoalReached;
    tw::Event<> Victory;

    tw::Ref<LevelStopwatch> Stopwatch;                     // optional
    tw::Ref<::VictoryDanceAnimator> VictoryDanceAnimator;  // authored

    void Entered() override;
    // The dance has ended: accept the victory.
    void CanConfirmDidDance() { AcceptVictory(); }
    virtual void AcceptVictory();
    virtual void Aftermath();

    int TimeOnEntry() const { return _timeOnEntry; }

    void Prepare() override;
    void Activate() override;

    static void Reflect(tw::TypeBuilder<VictoryZone>& type);

protected:
    // The core hub; null when the level plays solo.
    ::GameCore* GameHub() const;
    bool Solo() const;
    int LevelNumber() const;

    int _timeOnEntry = 0;
    tw::Ref<VictoryReporter> _reporter;
    tw::Ref<::Scroller> _scroller;
    tw::Ref<::StateController> _stateController;
    tw::Ref<SoundPrompter> _sounds;
    tw::Ref<HapticPrompter> _haptics;
};

#pragma once
#include <vector>

#include "platform/event/Event.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Node;
}
class GameCore;
class SceneObject;
class BallCore;
class InputChecker;
class Power;
class TriggerZone;
class MusicPlayer;
class SoundPrompter;
class HapticPrompter;
class BeatCounter;
class AdvancedBeatInput;
class CoinOperator;
class VictoryZone;

// The hub of one level scene. It gives the level's scene objects their lifecycle (Init at creation,
// Prepare once, Activate and Begin on each activation, Deactivate on each deactivation) and, while the
// level is active, their frames: CommenceFixedUpdate every physics step, CommenceUpdate every frame. At
// most one level is active at a time; the registry (SceneCoreFinder) decides which. A level scene opened
// without the core scene plays solo: it prepares and activates itself when the scene starts.
class SceneCore : public tw::Component {
public:
    SceneCore();

    bool PlayingSolo = false;  // no core hub found at creation
    bool IsActive = false;
    bool IsTutorial = false;  // authored

    tw::Ref<tw::Node> SceneObjectsRoot;  // authored: every scene object of the level lies below it
    tw::Ref<::Power> Power;              // authored
    tw::Ref<::BallCore> BallCore;        // authored
    tw::Ref<InputChecker> Finger;        // copied from the core hub at creation; authored for solo play
    tw::Ref<tw::Node> EndGoal;           // authored: where the results scoreboard places itself
    tw::Ref<::GameCore> GameCore;        // found at creation; none when playing solo
    // The core hub's music player when it has one; authored for solo play.
    tw::Ref<::MusicPlayer> MusicPlayer;
    tw::Ref<::SoundPrompter> SoundPrompter;    // copied from the core hub at creation
    tw::Ref<::HapticPrompter> HapticPrompter;  // copied from the core hub at creation
    tw::Ref<::BeatCounter> BeatCounter;        // authored
    tw::Ref<::CoinOperator> CoinOperator;      // authored: the ball release sequence
    tw::Ref<::VictoryZone> VictoryZone;        // authored: the goal
    // Authored: the beat-synchronised inputs that finish their motion before the level is left.
    std::vector<tw::Ref<AdvancedBeatInput>> _beatInputs;

    // Every scene object below the root whose node was active at creation, in depth-first order.
    tw::RefArray<SceneObject> SceneObjects;
    // From the level loader in the full game; authored for solo play (it picks the level's track).
    int ThisLevelNumber = 0;

    tw::Event<> LevelPrepared;     // at the end of Prepare
    tw::Event<> LevelActivated;    // after every Activate, while IsActive is still false
    tw::Event<> LevelDeactivated;  // at the start of deactivation, before any Deactivate

    // Sets the objects' hub references and calls Prepare on each; once.
    void PrepareLevel();
    // Activate on all, LevelActivated, IsActive, Begin on all. Ignored while active.
    void ActivateLevel();
    // Asks the beat-synchronised inputs to finish their motion; the level stays active and driven.
    void RequestDeactivate();
    // IsActive off (frames stop at once), LevelDeactivated, Deactivate on all, triggers exited. Ignored
    // while inactive.
    void DeactivateLevel();
    // Forces every occupied trigger zone of the level to report the ball's exit.
    void DeOccupyTriggers();
    // Reports this level won with the lap 999999 ms: a shortcut for trying levels, not called by the game.
    void BeatLevel();
    // Position of this scene's build index in the level loader's list; 0 when absent or without a loader.
    int GetLevelNumber() const;

    bool Prepared() const { return _prepared; }
    int SceneIndex() const { return _thisSceneIndex; }

    // Created before the level's other components, so that DisableIfLoaded sees PlayingSolo decided.
    int ExecutionOrder() const override { return -100; }

    static void Reflect(tw::TypeBuilder<SceneCore>& type);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetWindingDown(bool windingDown);

    tw::RefArray<TriggerZone> _triggerZones;  // every zone below the root at Prepare, inactive ones too
    int _thisSceneIndex = -1;
    bool _prepared = false;
};

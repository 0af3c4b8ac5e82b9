/*
 * Builds a small game in code for tests of the run from coin to goal: a core scene with the shared
 * managers, and one level with its ball, stopwatch, coin machine and goal. A test calls Build,
 * then Enter, and then advances the world by frames or seconds, reading state through the public
 * pointers. Both scenes are wired while inactive and wake only once their references are set.
 * Animator controllers made here put events at known times, so a test can tell on which frame
 * something is due. The pointers are plain views: the world owns the nodes and components.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/HapticPrompter.h"
#include "audio/MusicTrack.h"
#include "audio/SoundPrompter.h"
#include "audio/TrackPlaylist.h"
#include "contraptions/Launch_General.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "input/BeatCounter.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/LevelLoader.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "level/TriggerZone.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioEmitter.h"
#include "platform/audio/AudioSystem.h"
#include "platform/os/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Haptics.h"
#include "platform/storage/Storage.h"
#include "results/AchievementManager.h"
#include "results/CoinController.h"
#include "results/CoinOperator.h"
#include "results/Dispenser.h"
#include "results/EndGoal.h"
#include "results/GoalSink.h"
#include "results/LevelStopwatch.h"
#include "results/SlotLight.h"
#include "results/StarThresholdManager.h"
#include "results/StopwatchDial.h"
#include "results/StopwatchNotch.h"
#include "results/StopwatchNotches.h"
#include "results/TutorialVictoryZone.h"
#include "results/VictoryDanceAnimator.h"
#include "results/VictoryReporter.h"
#include "results/VictoryZone.h"
#include "support/AnimationParts.h"
#include "support/TempFolder.h"

namespace tw::test::results {

inline std::shared_ptr<const tw::AudioBank> ShippedBank() {
    // The bank is loaded on the first call and shared by later tests in the process. It is handed
    // out as const, so that no test can change it for the next.
    static auto bank = [] {
        auto b = std::make_shared<tw::AudioBank>();
        b->Load(std::string(TW_SOURCE_DIR) + "/content/audio/bank.json");
        return b;
    }();
    return bank;
}

// The controllers of the coin, the dispenser and the dancer, with the events of the release sequence
// and the dance at known times: the coin drops at 0.3 s and is in at 0.6 s; the dispenser fires at 0.2 s;
// the dancer holds its pose at 0.3 s and each jump lasts 0.25 s.
struct Controllers {
    tw::AnimatorController coin, dispenser, dancer;
    Controllers() {
        coin.SourcePath = "coin";
        // Parameters and states are referred to by the index that adding them returns, so they
        // have to be added before the transitions that use them.
        const int insert = coin.AddParameter("insert", tw::AnimatorParameterType::Trigger);
        const int coinIdle = coin.AddState("Idle", nullptr);
        // On 20 ms frames the events are due after 15 and 30 frames. The second sits on the very
        // end of the clip.
        const int coinIn = coin.AddState(
            "Insert", Clip(0.6f, false, {Event(0.3f, "DropSound"), Event(0.6f, "InsertAnimOver")}));
        coin.Transitions.push_back(Go(coinIdle, coinIn, {{insert, tw::AnimatorConditionMode::If, 0}}));
        // The way back has no condition, so the coin returns to idle by itself and can be inserted
        // again.
        coin.Transitions.push_back(Go(coinIn, coinIdle, {}, true));

        dispenser.SourcePath = "dispenser";
        const int fire = dispenser.AddParameter("Dispense", tw::AnimatorParameterType::Trigger);
        const int dIdle = dispenser.AddState("Idle", nullptr);
        // The event comes at half the clip's length, so it is due while the animator is still in
        // the firing state.
        const int dFire = dispenser.AddState("Fire", Clip(0.4f, false, {Event(0.2f, "Uncooldown")}));
        dispenser.Transitions.push_back(Go(dIdle, dFire, {{fire, tw::AnimatorConditionMode::If, 0}}));
        dispenser.Transitions.push_back(Go(dFire, dIdle, {}, true));

        dancer.SourcePath = "dancer";
        const int dancing = dancer.AddParameter("dancing", tw::AnimatorParameterType::Bool);
        const int jump = dancer.AddParameter("jump", tw::AnimatorParameterType::Trigger);
        const int idle = dancer.AddState("Idle", nullptr);
        const int pose = dancer.AddState("Pose", Clip(0.3f, false, {Event(0.3f, "ReadyToDance")}));
        const int dance = dancer.AddState("Dance", Clip(1.0f, true, {}));
        // 0.25 s is 12.5 frames, so the end of a jump falls between two frames and shows up on the
        // thirteenth.
        const int hop = dancer.AddState("Jump", Clip(0.25f, false, {Event(0.25f, "DoneJump")}));
        dancer.Transitions.push_back(Go(idle, pose, {{dancing, tw::AnimatorConditionMode::If, 0}}));
        dancer.Transitions.push_back(Go(pose, dance, {}, true));
        dancer.Transitions.push_back(Go(dance, hop, {{jump, tw::AnimatorConditionMode::If, 0}}));
        dancer.Transitions.push_back(Go(hop, dance, {}, true));
        // Clearing the flag leads back to idle from whatever state the dancer is in, in the middle
        // of a jump as well.
        dancer.Transitions.push_back(
            Go(tw::AnimatorTransition::AnyState, idle, {{dancing, tw::AnimatorConditionMode::IfNot, 0}}));
    }
};

// A core scene and one level built in code, on a 20 ms virtual frame, with the real engine systems
// (animation, the sound engine on its manual device), storage in a fresh folder and a new game.
// The level (number 0, build index 3) holds the ball, the stopwatch model with three notches, the coin,
// the dispenser with its launcher, the slot light, and the goal with its dancer and light. It is built
// under an inactive root, so that the hub wakes with its wiring in place, as a loaded scene does.
class RunTest : public ::testing::Test {
public:
    static constexpr float kFrame = 0.02f;

    RunTest() {
        // Storage is redirected first, before any component exists that could read or write a
        // save, so the tests start without saved data.
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});
        // The haptics record is shared by the whole process, so requests left by an earlier test
        // would be counted in this one.
        tw::Haptics::ClearRecord();
        // Frame and fixed step have the same length, so the two clocks move together and times in
        // a test turn into whole frames.
        world.Time().SetFixedFrameTime(kFrame);
        world.Time().SetFixedDeltaTime(kFrame);
        world.AddSystem(&animation);
        tw::AudioSystem::Settings s;
        s.manualDevice = true;
        audio = std::make_unique<tw::AudioSystem>(ShippedBank(), s);
        world.AddSystem(audio.get());
    }

    // The core scene; `solo` leaves it out, so that the level plays on its own.
    void Build(bool solo = false) {
        // Both scenes exist before the first phase runs, so the core objects start with the level
        // already in the world. A solo build runs no phases, because it has no core objects.
        if (!solo) BuildCore();
        BuildLevel();
        if (!solo) {
            using Phase = void (CoreObject::*)();
            // The phase is the outer loop: each object finishes one phase before any enters the
            // next. A later phase may therefore rely on what other objects did in an earlier one.
            for (Phase phase :
                 {&CoreObject::PreInit, &CoreObject::Init, &CoreObject::Activate, &CoreObject::Begin})
                for (CoreObject* o : coreObjects)
                    (o->*phase)();
        }
    }

    // Adds the managers to one node, connects them and gives them a new game. The phases are left
    // to Build, since they need the level too.
    void BuildCore() {
        tw::Node* root = world.CreateScene("core", 0).CreateRoot("Core");
        // Inactive while references are missing: components that woke here would find null
        // pointers to their neighbours.
        root->SetActive(false);
        // Notes the component in the list and returns it with its own type. The order of these
        // calls is the order in which the objects go through each phase.
        auto add = [&](auto* c) {
            coreObjects.push_back(c);
            return c;
        };
        core = add(root->AddComponent<GameCore>());
        states = add(root->AddComponent<StateController>());
        loader = add(root->AddComponent<LevelLoader>());
        // Maps level number 0 to build index 3, the index under which BuildLevel creates its
        // scene. The two have to change together.
        loader->SceneIndices = {3};
        finder = add(root->AddComponent<SceneCoreFinder>());
        finder->LevelLoader = loader;
        // One level, in step with the single scene index, the single star threshold and the new
        // game below.
        GameStats::BuildLevelCount = 1;
        stats = add(root->AddComponent<GameStats>());
        thresholds = add(root->AddComponent<StarThresholdManager>());
        thresholds->LevelThresholds = {StarThreshold{}};
        reporter = add(root->AddComponent<VictoryReporter>());
        achievements = add(root->AddComponent<AchievementManager>());
        scroller = add(root->AddComponent<Scroller>());
        sounds = add(root->AddComponent<SoundPrompter>());
        haptics = add(root->AddComponent<HapticPrompter>());
        tw::Node* tracks = root->CreateChild("Playlist");
        playlist = add(tracks->AddComponent<TrackPlaylist>());
        // The track is not put through the helper, so it takes no part in the phases and gets no
        // core reference from the loop below.
        track = tracks->CreateChild("Track0")->AddComponent<MusicTrack>();
        track->Stinger = "event:/Music/Stingers/Stinger01";
        for (CoreObject* o : coreObjects)
            o->GameCore = core;
        // The core is the meeting point: objects that hold only the core reach the others through
        // these fields, so a manager added above needs a line here as well if it is to be found.
        core->StateController = states;
        core->SceneCoreFinder = finder;
        core->LevelLoader = loader;
        core->GameStats = stats;
        core->VictoryReporter = reporter;
        core->StarThresholdManager = thresholds;
        core->Scroller = scroller;
        core->SoundPrompter = sounds;
        core->HapticPrompter = haptics;
        core->Playlist = playlist;
        reporter->LevelLoader = loader;
        reporter->GameStats = stats;
        reporter->StarThresholdManager = thresholds;
        reporter->AchievementManager = achievements;
        achievements->VictoryReporter = reporter;
        root->SetActive(true);
        // The stats are given after waking but before Build runs the phases, so the phases see a
        // new game.
        stats->SetStats(std::make_shared<GameStatsData>(GameStatsData::NewGame(1, 0)));
        sounds->IsEnabled = true;
        haptics->IsEnabled = true;
    }

    // Builds the level's parts and connects them to the hub and to each other. It does not depend
    // on the core scene, which is what makes a solo build possible.
    void BuildLevel() {
        tw::Node* root = world.CreateScene("level", 3).CreateRoot("Level");
        root->SetActive(false);
        hub = root->AddComponent<SceneCore>();
        tw::Node* objects = root->CreateChild("Objects");
        hub->SceneObjectsRoot = objects;

        tw::Node* ballNode = objects->CreateChild("BallCore");
        ball = ballNode->AddComponent<BallCore>();
        hub->BallCore = ball;
        ballObj = ballNode->CreateChild("Ball")->AddComponent<BallObj>();
        ball->BallObj = ballObj;

        beats = objects->CreateChild("Beats")->AddComponent<BeatCounter>();
        hub->BeatCounter = beats;

        tw::Node* watch = objects->CreateChild("Stopwatch");
        clock = watch->AddComponent<LevelStopwatch>();
        notches = watch->AddComponent<StopwatchNotches>();
        // The notches read the time from the stopwatch, and the hand below needs both, so the
        // stopwatch and its notches come first.
        notches->LevelStopwatch = clock;
        stageSound = watch->AddComponent<tw::AudioEmitter>();
        stageSound->Event = "event:/SFX/Contraptions/Stopwatch/Notch";
        notches->Emitter = stageSound;
        tw::Node* hand = watch->CreateChild("Hand");
        hand->SetLocalRotation(tw::EulerDegreesToQuat({90, 0, 0}));
        dial = hand->AddComponent<StopwatchDial>();
        dial->Stopwatch = clock;
        dial->TimeStage = notches;
        // The notches differ in position, angle and stage: the last, for example, sits at x = 0.2,
        // turned by 240 degrees, with stage 2. A mix-up between them therefore shows in a test.
        for (int i = 0; i < 3; ++i) {
            tw::Node* n = watch->CreateChild("Notch" + std::to_string(i));
            n->SetLocalPosition({0.1f * static_cast<float>(i), 0.2f, 0});
            n->SetLocalRotation(tw::EulerDegreesToQuat({0, 0, 120.0f * static_cast<float>(i)}));
            notch[i] = n->AddComponent<StopwatchNotch>();
            notch[i]->TimerStage = notches;
            notch[i]->StageUp = i;
        }

        tw::Node* coinNode = objects->CreateChild("Coin");
        coinAnimator = coinNode->AddComponent<tw::Animator>();
        // The animator is given a pointer into the fixture's own controllers, not one made for
        // this level.
        coinAnimator->SetController(&controllers.coin);
        coin = coinNode->AddComponent<CoinController>();
        coin->_animator = coinAnimator;

        tw::Node* dispenserNode = objects->CreateChild("Dispenser");
        dispenserAnimator = dispenserNode->AddComponent<tw::Animator>();
        dispenserAnimator->SetController(&controllers.dispenser);
        dispenser = dispenserNode->AddComponent<Dispenser>();
        tw::Node* launcherNode = dispenserNode->CreateChild("Launcher");
        launcherNode->AddComponent<TriggerZone>();
        launcher = launcherNode->AddComponent<Launch_General>();
        tw::Node* aim = launcherNode->CreateChild("Aim");
        // Tilted by 30 degrees, so that a launch along the aim can be told from one along an
        // untilted axis.
        aim->SetLocalRotation(tw::EulerDegreesToQuat({0, 0, 30}));
        launcher->Target = aim;
        dispenser->Launcher = launcher;

        tw::Node* slotNode = objects->CreateChild("Slot");
        slot = slotNode->AddComponent<SlotLight>();
        slot->LightRenderer = slotNode->CreateChild("Light")->AddComponent<tw::MeshRenderer>();
        slot->HoleRenderer = slotNode->CreateChild("Hole")->AddComponent<tw::MeshRenderer>();

        op = objects->CreateChild("Operator")->AddComponent<CoinOperator>();
        // The operator holds the three parts of the coin machine, and the hub knows only the
        // operator.
        op->CoinController = coin;
        op->Dispenser = dispenser;
        op->SlotLight = slot;
        hub->CoinOperator = op;

        tw::Node* goalNode = objects->CreateChild("Goal");
        goalZone = goalNode->AddComponent<TriggerZone>();
        // Decided here and not later, so a test that wants the tutorial's goal has to set the flag
        // before Build.
        if (tutorialGoal)
            goal = goalNode->AddComponent<TutorialVictoryZone>();
        else
            goal = goalNode->AddComponent<VictoryZone>();
        goal->Stopwatch = clock;
        hub->VictoryZone = goal;
        // Goal and stopwatch refer to each other, so one of the links can only be made once both
        // exist.
        clock->VictoryZone = goal;
        endGoal = goalNode->AddComponent<EndGoal>();
        endGoal->VictoryZone = goal;
        endGoal->LightRenderer = goalNode->AddComponent<tw::MeshRenderer>();
        tw::Node* dancerNode = goalNode->CreateChild("Dancer");
        dancerAnimator = dancerNode->AddComponent<tw::Animator>();
        dancerAnimator->SetController(&controllers.dancer);
        dancer = dancerNode->AddComponent<VictoryDanceAnimator>();
        dancer->_animator = dancerAnimator;
        dancer->VictoryZone = goal;
        jumpSound = dancerNode->AddComponent<tw::AudioEmitter>();
        jumpSound->Event = "event:/SFX/Contraptions/Flipper/Tap";
        dancer->Emitter = jumpSound;
        goal->VictoryDanceAnimator = dancer;
        sink = goalNode->AddComponent<GoalSink>();
        sink->VictoryZone = goal;
        sink->SinkingBall = goalNode->CreateChild("SinkingBall");
        sink->Bottom = goalNode->CreateChild("Bottom");
        // The bottom lies 0.03 below the goal, which gives the sinking ball a short distance to
        // travel.
        sink->Bottom->SetLocalPosition({0.0f, -0.03f, 0.0f});

        // Waking the root last brings up the whole level at once, with the references above in
        // place.
        root->SetActive(true);
    }

    // Prepare and activate the level, as the registry does when the camera arrives.
    void Enter() {
        // Preparing has to come before activating. Call this after Build, since the hub is null
        // until then.
        hub->PrepareLevel();
        hub->ActivateLevel();
    }
    void Frames(int n) {
        // The elapsed time passed is zero because the world runs on the fixed frame time set in
        // the constructor, not on the real clock.
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    // Adding one half rounds to the nearest frame where the cast alone would cut off: 0.3 s gives
    // 15 frames, and 0.25 s, or 12.5 frames, gives 13.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Frames until `done` holds, at most `seconds`; false if it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // last test after the loop catches a condition met by the final frame. The default of 10 s
        // is 500 frames.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            world.Frame(0.0);
        }
        return done();
    }
    size_t HapticsOf(tw::HapticPreset preset) const {
        size_t n = 0;
        // Each comparison adds 0 or 1. Requests that are not presets are skipped, as their preset
        // field is not what was asked for.
        for (const auto& r : tw::Haptics::Recorded())
            n += r.kind == tw::HapticRequest::Kind::Preset && r.preset == preset;
        return n;
    }

    // The first member is destroyed last, so the storage folders still exist while the audio
    // system and the world are torn down.
    tw::test::TempFolder temp;
    std::unique_ptr<tw::AudioSystem> audio;  // outlives the world
    tw::World world;
    tw::AnimationSystem animation;
    Controllers controllers;
    // In the order of creation, which the phases follow; empty in a solo build.
    std::vector<CoreObject*> coreObjects;
    tw::LogCapture log;

    // These stay null in a solo build, so a test that plays the level on its own must not use
    // them.
    GameCore* core = nullptr;
    StateController* states = nullptr;
    LevelLoader* loader = nullptr;
    SceneCoreFinder* finder = nullptr;
    GameStats* stats = nullptr;
    StarThresholdManager* thresholds = nullptr;
    VictoryReporter* reporter = nullptr;
    AchievementManager* achievements = nullptr;
    Scroller* scroller = nullptr;
    SoundPrompter* sounds = nullptr;
    HapticPrompter* haptics = nullptr;
    TrackPlaylist* playlist = nullptr;
    MusicTrack* track = nullptr;

    bool tutorialGoal = false;  // the level's goal is the tutorial's
    SceneCore* hub = nullptr;
    BallCore* ball = nullptr;
    BallObj* ballObj = nullptr;
    BeatCounter* beats = nullptr;
    LevelStopwatch* clock = nullptr;
    StopwatchNotches* notches = nullptr;
    tw::AudioEmitter* stageSound = nullptr;
    StopwatchDial* dial = nullptr;
    // The index equals the notch's stage.
    StopwatchNotch* notch[3] = {};
    tw::Animator* coinAnimator = nullptr;
    CoinController* coin = nullptr;
    tw::Animator* dispenserAnimator = nullptr;
    Dispenser* dispenser = nullptr;
    // Held by its base type, although the level creates a Launch_General.
    Launcher* launcher = nullptr;
    SlotLight* slot = nullptr;
    CoinOperator* op = nullptr;
    TriggerZone* goalZone = nullptr;
    // Points to either kind of goal, depending on the flag above, so tests reach both through the
    // same base.
    VictoryZone* goal = nullptr;
    EndGoal* endGoal = nullptr;
    GoalSink* sink = nullptr;
    tw::Animator* dancerAnimator = nullptr;
    VictoryDanceAnimator* dancer = nullptr;
    tw::AudioEmitter* jumpSound = nullptr;
};

}  // namespace tw::test::results

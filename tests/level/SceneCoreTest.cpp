/*
 * Checks the level hub from creation to unloading: the order in which it calls its scene objects,
 * when it drives them, which slot it takes in the core scene's registry, and how it behaves when
 * no core scene exists. Most tests attach scenes built in code and compare a call log with an
 * exact sequence, while two load JSON scenes from a temporary folder. With a core scene running, a
 * level must be prepared and then activated from outside. Without one, the hub plays solo and
 * activates itself in the first frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "level/DisableIfLoaded.h"
#include "level/LevelRig.h"
#include "level/TriggerZone.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"
#include "support/TempFolder.h"

using namespace tw::test::lifecycle;

namespace {

using Calls = std::vector<std::string>;

// One frame lasts exactly two fixed steps, so each driven frame should log two Fixed calls and one
// Update per object.
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kStep = 1.0f / 60.0f;

// A running game (core scene booted, frames on) and level 1 (build index 4) with probes "a" and "b", and
// "hidden" on a node that is inactive when the level loads.
struct GameRig {
    // The level is built in the body rather than in the initialiser list because the clock must be
    // set and the core scene running before the hub is created. That is why the member is
    // optional.
    GameRig() : core(world) {
        world.Time().SetFixedFrameTime(kFrame);
        world.Time().SetFixedDeltaTime(kStep);
        core.Run();
        level.emplace(world, 4, [this](SceneBuilder&, tw::Node& objects, SceneCore& h) {
            a = objects.CreateChild("A")->AddComponent<ProbeObject>(&log, "a");
            tw::Node* off = objects.CreateChild("Off");
            // Done before the scene is attached, so the probe on this node is inactive when the
            // hub gathers its objects and gets no Init either.
            off->SetActive(false);
            hidden = off->AddComponent<ProbeObject>(&log, "hidden");
            b = objects.CreateChild("B")->AddComponent<ProbeObject>(&log, "b");
            // The handler captures the hub passed to the callback, since the rig's own hub pointer
            // is filled only after the level has been built.
            h.LevelActivated.Subscribe(&log, [this, &h] { Note("LevelActivated", h); });
            h.LevelDeactivated.Subscribe(&log, [this, &h] { Note("LevelDeactivated", h); });
        });
        hub = level->hub;
    }
    void Note(const char* what, const SceneCore& h) {
        log.calls.push_back(what + std::string(h.IsActive ? "+" : "-"));
    }

    // Declared before the world so that it is destroyed after it: the probes and the event
    // handlers hold its address.
    CallLog log;
    tw::World world;
    CoreRig core;
    std::optional<LevelRig> level;
    SceneCore* hub = nullptr;
    ProbeObject* a = nullptr;
    ProbeObject* b = nullptr;
    ProbeObject* hidden = nullptr;
};

TEST(SceneCore, LifecycleOrdersAndIsActiveAcrossTwoActivations) {
    GameRig g;
    tw::World& world = g.world;
    EXPECT_EQ(g.log.calls, (Calls{"a.Init", "b.Init"})) << "Init at creation, before any hub reference";
    EXPECT_FALSE(g.hub->PlayingSolo);
    EXPECT_FALSE(g.hub->IsActive);

    g.hidden->GetNode()->SetActive(true);  // too late: only objects active at creation are the level's
    g.log.calls.clear();
    g.hub->PrepareLevel();
    g.hub->ActivateLevel();
    g.hub->ActivateLevel();  // ignored while active
    g.hub->DeactivateLevel();
    g.hub->DeactivateLevel();  // ignored while inactive
    g.hub->PrepareLevel();     // Prepare runs once
    g.hub->ActivateLevel();
    // The signs show when IsActive changes. Activate and LevelActivated still see it false and
    // Begin is the first to see it true; on the way out it is already false when LevelDeactivated
    // is raised and Deactivate runs. The second round has no Prepare, and the repeated calls leave
    // no entries.
    EXPECT_EQ(g.log.calls,
              (Calls{"a.Prepare", "b.Prepare", "a.Activate-", "b.Activate-", "LevelActivated-", "a.Begin+",
                     "b.Begin+", "LevelDeactivated-", "a.Deactivate-", "b.Deactivate-", "a.Activate-",
                     "b.Activate-", "LevelActivated-", "a.Begin+", "b.Begin+"}));
    // Although its node is active by now and the level is running, the late object is not driven.
    world.Frame(0.0);
    EXPECT_EQ(g.log.Count("hidden.Update"), 0u);
}

TEST(SceneCore, DrivesStepsAndFramesOnlyWhileActive) {
    GameRig g;
    tw::World& world = g.world;
    g.hub->PrepareLevel();
    world.Frame(0.0);
    EXPECT_EQ(g.log.calls, (Calls{"a.Init", "b.Init", "a.Prepare", "b.Prepare"}))
        << "a loaded level is frozen";

    g.hub->ActivateLevel();
    g.hub->RequestDeactivate();  // winding down: still active and driven
    g.log.calls.clear();
    world.Frame(0.0);
    // Both fixed steps run for all objects before the single update, and objects keep hierarchy
    // order inside each pass.
    EXPECT_EQ(g.log.calls, (Calls{"a.Fixed", "b.Fixed", "a.Fixed", "b.Fixed", "a.Update", "b.Update"}));
    EXPECT_FLOAT_EQ(g.a->fixedDelta, kStep);
    EXPECT_FLOAT_EQ(g.a->frameDelta, kFrame);

    // An object that ends the level (a goal, say) freezes the rest of the level at once.
    g.a->onUpdate = [&] { g.hub->DeactivateLevel(); };
    g.log.calls.clear();
    // In the first frame both steps run, then a's update ends the level before b has its turn. The
    // second frame drives nothing, so a stays at one update and two steps and b has no update at
    // all.
    world.Frame(0.0);
    world.Frame(0.0);
    EXPECT_EQ(g.log.Count("a.Update"), 1u);
    EXPECT_EQ(g.log.Count("b.Update"), 0u);
    EXPECT_EQ(g.log.Count("a.Fixed"), 2u);
}

TEST(SceneCore, DestroyedSceneObjectsAreSkipped) {
    GameRig g;
    tw::World& world = g.world;
    g.hub->PrepareLevel();
    g.hub->ActivateLevel();
    // The hub still has an entry for this object in its collected list. Both driving and
    // deactivating must pass over it and go on to b.
    world.DestroyImmediate(g.a->GetNode());
    g.log.calls.clear();
    world.Frame(0.0);
    g.hub->DeactivateLevel();
    EXPECT_EQ(g.log.Count("b.Update"), 1u);
    EXPECT_EQ(g.log.Count("b.Deactivate-"), 1u);
}

TEST(SceneCore, LeavingTheLevelForcesOccupiedTriggerZonesInactiveOnesIncludedToExit) {
    CallLog log;
    tw::World world;
    CoreRig core(world);
    core.Boot();
    TriggerZone* occupied = nullptr;
    TriggerZone* empty = nullptr;
    LevelRig level(world, 3, [&](SceneBuilder&, tw::Node& objects, SceneCore&) {
        // A zone on a switched-off node is still found when the level is left, unlike probes on
        // such nodes, which are not gathered as scene objects.
        tw::Node* off = objects.CreateChild("SwitchedOff");
        off->SetActive(false);
        occupied = off->AddComponent<TriggerZone>();
        empty = objects.CreateChild("Empty")->AddComponent<TriggerZone>();
    });
    occupied->TriggerExited.Subscribe(&log, [&] { log.calls.push_back("occupied.exit"); });
    empty->TriggerExited.Subscribe(&log, [&] { log.calls.push_back("empty.exit"); });
    level.hub->PrepareLevel();
    level.hub->ActivateLevel();
    // Marks the zone as occupied without needing a physics body to enter it.
    occupied->ForcedEntry();
    level.hub->DeactivateLevel();
    // The empty zone raises nothing: an exit is forced only where there was an entry to undo.
    EXPECT_EQ(log.calls, (Calls{"occupied.exit"}));
    EXPECT_FALSE(occupied->IsOccupied);
}

// One way for a hub to join the registry; the level field is the slot and number it should end up
// with.
struct RegistrationCase {
    const char* name;
    int buildIndex;
    bool tutorial;
    bool withLoader;
    int level;
};

class Registration : public ::testing::TestWithParam<RegistrationCase> {};

TEST_P(Registration, HubsTakeTheirLevelsSlotAndClearItWhenUnloaded) {
    const RegistrationCase& c = GetParam();
    tw::World world;
    CoreRig core(world);
    core.Boot();
    // Taken away before the level is attached, because the hub asks for its number while it is
    // being created.
    if (!c.withLoader) core.hub->LevelLoader.Reset();
    // Capturing starts before the level is built, since the messages counted below are written
    // during its creation.
    tw::LogCapture log;
    // A number authored for solo play gives way to the level loader's.
    LevelRig level(
        world, c.buildIndex, [](SceneBuilder&, tw::Node&, SceneCore& hub) { hub.ThisLevelNumber = 7; },
        c.tutorial);
    EXPECT_EQ(level.hub->ThisLevelNumber, c.level);
    EXPECT_EQ(core.finder->PresentSceneCores[static_cast<size_t>(c.level)].Get(), level.hub);
    EXPECT_EQ(log.Count("<color=red><b><i>No Level Loader</i></b></color>"), c.withLoader ? 0u : 1u);
    EXPECT_EQ(log.Count("Tutorial SceneCore: Assigning self to SCF"), c.tutorial ? 1u : 0u);
    // A tutorial hub is registered twice, in its numbered slot and in the tutorial reference, and
    // unloading must clear both.
    EXPECT_EQ(core.finder->TutorialSceneCore.Get(), c.tutorial ? level.hub : nullptr);

    world.UnloadScene(*level.scene);
    EXPECT_FALSE(core.finder->PresentSceneCores[static_cast<size_t>(c.level)]);
    EXPECT_FALSE(core.finder->TutorialSceneCore);
}

// The level list starts at build index 3, so index 5 is level 5 - 3 = 2. Scenes outside the list,
// such as indices 2 and 9, and a hub without a loader get 0 rather than the authored 7.
INSTANTIATE_TEST_SUITE_P(Levels, Registration,
                         ::testing::Values(RegistrationCase{"Level2", 5, false, true, 2},
                                           RegistrationCase{"Level0", 3, false, true, 0},
                                           // The tutorial is not in the level list: level number 0.
                                           RegistrationCase{"Tutorial", 2, true, true, 0},
                                           RegistrationCase{"NotInTheList", 9, false, true, 0},
                                           RegistrationCase{"NoLevelLoader", 5, false, false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SceneCore, AnUnloadedHubLeavesASlotThatAnotherHubTookAlone) {
    tw::World world;
    CoreRig core(world);
    core.Boot();
    LevelRig tutorial(world, 2, {}, /*tutorial=*/true);
    // Both hubs resolve to level 0, so this one replaces the tutorial in slot 0. When the tutorial
    // is unloaded it may clear the slot only if it still holds itself, or the new level would be
    // lost.
    LevelRig level0(world, 3);
    world.UnloadScene(*tutorial.scene);  // finishing the tutorial while level 0 loads
    EXPECT_EQ(core.finder->PresentSceneCores[0].Get(), level0.hub);

    // Tells the finder to target the tutorial, so the hub's active level is the replayed one
    // although the carousel's level 0 is loaded as well.
    core.finder->ExpectReplay(true);
    LevelRig replay(world, 2, {}, true);
    EXPECT_EQ(core.hub->ActiveSceneCore(), replay.hub) << "the targeted tutorial, through the hub";
}

TEST(SceneCore, ALevelOpenedAlonePlaysSoloAndKeepsItsAuthoringNodes) {
    CallLog log;
    tw::LogCapture messages;
    tw::World world;
    world.Time().SetFixedFrameTime(kFrame);
    // No core rig is created in this world, and that absence is what makes the hub play solo.
    LevelRig level(world, 4, [&](SceneBuilder& b, tw::Node& objects, SceneCore& hub) {
        tw::Node* standIn = objects.CreateChild("StandIn");
        standIn->AddComponent<ProbeObject>(&log, "stand");
        // The remover is wired exactly as in the full game, but in solo play it must leave its
        // target in place.
        auto* remover = objects.AddComponent<DisableIfLoaded>();
        b.Wire(remover->SceneCore, &hub);
        remover->Targets.emplace_back();
        b.Wire(remover->Targets.back(), standIn);
    });
    EXPECT_TRUE(level.hub->PlayingSolo);
    EXPECT_EQ(messages.Count("<b>Playing solo mode?</b>"), 1u);
    EXPECT_FALSE(level.hub->IsActive) << "it activates itself when the scene starts";

    world.Frame(0.0);
    EXPECT_TRUE(level.hub->IsActive);
    EXPECT_EQ(messages.Count("<color=cyan>SceneCore: Turn on solo music player...</color>"), 1u);
    EXPECT_EQ(log.Count("stand.Update"), 1u) << "the stand-in was kept and is driven from the first frame";
}

TEST(SceneCore, ALevelFileAloneKeepsTheLevelNumberItAuthors) {
    // Alone there is no level loader to ask, and the number picks the level's own music track.
    tw::test::TempFolder content;
    std::ofstream(content / "build.json") << R"({"scenes": ["scenes/level.json"]})";
    std::filesystem::create_directory(content / "scenes");
    // The authored number is 1, not 0, because 0 is also what a hub falls back to and would not
    // show whether the value was kept.
    std::ofstream(content / "scenes" / "level.json")
        << R"({"nodes": [{"id": "level", "components": [{"type": "SceneCore", "ThisLevelNumber": 1}]}]})";
    std::string error;
    const std::optional<tw::ContentPaths> paths = tw::ContentPaths::At(content.Path(), error);
    ASSERT_TRUE(paths) << error;
    tw::World world;
    tw::SceneLoading loading(world, *paths, tw::BuildList::Load(*paths, error).value_or(tw::BuildList()));
    ASSERT_NE(loading.LoadSceneNow("scenes/level.json", &error), nullptr) << error;
    world.Frame(0.0);
    const SceneCore* hub = world.FindObjectOfType<SceneCore>();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->PlayingSolo);
    EXPECT_EQ(hub->ThisLevelNumber, 1);
}

TEST(SceneCore, AWiringFaultNamesTheSceneFileAndTheNodeOfTheComponentAtFault) {
    tw::test::TempFolder content;
    std::ofstream(content / "build.json") << R"({"scenes": ["scenes/level.json"]})";
    std::filesystem::create_directory(content / "scenes");
    // The hub has no Finger, so the level's tap manager cannot listen to it.
    std::ofstream(content / "scenes" / "level.json") << R"({"nodes": [{"id": "level", "name": "Level",
        "components": [{"type": "SceneCore", "SceneObjectsRoot": {"ref": "objects"}}],
        "children": [{"id": "objects", "name": "Objects", "children": [
            {"id": "taps", "name": "Taps", "components": [{"type": "TapManager"}]}]}]}]})";
    std::string error;
    const std::optional<tw::ContentPaths> paths = tw::ContentPaths::At(content.Path(), error);
    ASSERT_TRUE(paths) << error;
    tw::World world;
    tw::SceneLoading loading(world, *paths, tw::BuildList::Load(*paths, error).value_or(tw::BuildList()));
    // Opened before the load, so messages written while the scene is being created are captured as
    // well as those of the first frame.
    tw::LogCapture messages;
    ASSERT_NE(loading.LoadSceneNow("scenes/level.json", &error), nullptr) << error;
    world.Frame(0.0);

    // Lines are picked by their exact text, so the match fails if the place is ever mixed into the
    // message. The place itself reads as scene path, node path from the root, then component type.
    std::vector<std::string> places;
    for (const tw::LogLine& line : messages.Lines())
        if (line.text == "<color=red>Assign Finger</color>") places.push_back(line.place);
    EXPECT_EQ(places, (std::vector<std::string>{"scenes/level.json: Level/Objects/Taps / TapManager"}))
        << "the text stays as it is; the place is said beside it";
}

// Counts its creation: a component on a solo-only node (a stand-in driver, a camera) must never wake in the
// full game.
class WakeProbe : public tw::Component {
public:
    explicit WakeProbe(int* woke) : woke_(woke) {}

protected:
    void Awake() override { ++*woke_; }

private:
    int* woke_;
};

TEST(SceneCore, InTheFullGameDisableIfLoadedRemovesItsTargetsAtOnce) {
    CallLog log;
    int woke = 0;
    tw::World world;
    CoreRig core(world);
    core.Run();
    SceneBuilder b("level", 4);
    tw::Node* root = b.Root("Level");
    // Ahead of the hub in the hierarchy: execution order still creates the hub first.
    auto* remover = root->AddComponent<DisableIfLoaded>();
    auto* hub = root->AddComponent<SceneCore>();
    tw::Node* standIn = root->CreateChild("StandIn");
    standIn->AddComponent<ProbeObject>(&log, "stand");
    standIn->AddComponent<WakeProbe>(&woke);
    b.Wire(hub->SceneObjectsRoot, root);
    b.Wire(remover->SceneCore, hub);
    remover->Targets.emplace_back();
    b.Wire(remover->Targets.back(), standIn);
    // A reference that becomes empty when its node is destroyed. The raw standIn pointer would
    // dangle after the attachment and must not be used to check.
    tw::Ref<tw::Node> kept;
    b.Wire(kept, standIn);
    b.Attach(world);

    EXPECT_FALSE(kept) << "destroyed during the load, not at the end of the frame";
    EXPECT_EQ(woke, 0) << "nothing on a removed node woke";
    hub->PrepareLevel();
    hub->ActivateLevel();
    world.Frame(0.0);
    EXPECT_EQ(log.calls, (Calls{"stand.Init"}));
}

}  // namespace

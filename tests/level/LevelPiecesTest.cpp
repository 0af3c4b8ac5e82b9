/*
 * Checks how taps reach a level's objects, how its power changes on activation, and when two
 * components set the layer of their node. Each test brings up the core scene, attaches levels
 * built in code, then calls the hub's prepare, activate and deactivate steps in that order.
 * Results are read from a shared call log or straight from the nodes and components.
 */
#include <gtest/gtest.h>

#include "level/ForceLayer.h"
#include "level/LevelRig.h"
#include "level/SetLayerOnInit.h"
#include "level/TapManager.h"

using namespace tw::test::lifecycle;

namespace {

using Calls = std::vector<std::string>;

// A level with a tap manager and interactables "a", "b" (b nested below a) and "off" (inactive at
// Prepare).
struct TapRig {
    TapRig(tw::World& world, CallLog& log, int buildIndex, const std::string& prefix)
        : level(world, buildIndex, [&](SceneBuilder&, tw::Node& objects, SceneCore&) {
              objects.AddComponent<TapManager>();
              tw::Node* nodeA = objects.CreateChild("A");
              a = nodeA->AddComponent<ProbeObject>(&log, prefix + "a");
              b = nodeA->CreateChild("B")->AddComponent<ProbeObject>(&log, prefix + "b");
              off = objects.CreateChild("Off")->AddComponent<ProbeObject>(&log, prefix + "off");
          }) {
        // Switched off after the scene is attached but before PrepareLevel, which is when the tap
        // manager collects its listeners.
        off->GetNode()->SetActive(false);
        level.hub->PrepareLevel();
    }
    // These pointers must stay above the level member. Its constructor runs the callback that
    // fills them, and members initialise in declaration order, so below it they would be set back
    // to null.
    ProbeObject* a = nullptr;
    ProbeObject* b = nullptr;
    ProbeObject* off = nullptr;
    LevelRig level;
};

TEST(TapManager, TapsReachTheActiveLevelsInteractablesInHierarchyOrder) {
    CallLog log;
    tw::World world;
    CoreRig core(world);
    core.Run();
    TapRig one(world, log, 3, "1");
    TapRig two(world, log, 4, "2");
    // Drops the Init and Prepare entries, so that what follows is due to the finger alone.
    log.calls.clear();

    core.finger->InvokeTap();
    EXPECT_TRUE(log.calls.empty()) << "no level active: nobody hears the finger";

    two.level.hub->ActivateLevel();
    // The core scene's finger is handed to the objects when their level is activated.
    EXPECT_EQ(two.a->Finger.Get(), core.finger);
    log.calls.clear();
    core.finger->InvokeTap();
    core.finger->InvokeRelease();
    EXPECT_EQ(log.calls, (Calls{"2a.OnTap", "2b.OnTap", "2a.OnRelease", "2b.OnRelease"}))
        << "level 1 is loaded but not active; the inactive interactable was not collected";

    two.level.hub->DeactivateLevel();
    log.calls.clear();
    core.finger->InvokeTap();
    EXPECT_TRUE(log.calls.empty());
}

TEST(Power, FullFromTheFirstActivationAuthoredBefore) {
    tw::World world;
    CoreRig core(world);
    core.Boot();
    LevelRig level(world, 3);
    level.power->Onness = 0.3f;
    level.hub->PrepareLevel();
    // Preparing leaves the authored 0.3 alone; activation then overwrites it with full power.
    EXPECT_FLOAT_EQ(level.power->Onness, 0.3f);
    EXPECT_FALSE(level.power->On);
    level.hub->ActivateLevel();
    EXPECT_FLOAT_EQ(level.power->Onness, 1.0f);
    EXPECT_TRUE(level.power->On);
}

TEST(LayerSetters, SetLayerOnInitAtCreationForceLayerAtPrepare) {
    tw::World world;
    CoreRig core(world);
    core.Boot();
    tw::Node* early = nullptr;
    tw::Node* late = nullptr;
    LevelRig level(world, 3, [&](SceneBuilder&, tw::Node& objects, SceneCore&) {
        early = objects.CreateChild("Early");
        // The layer number is assigned while the scene is still detached, so it is in place when
        // attachment creates the component and the node's layer is set from it.
        early->AddComponent<SetLayerOnInit>()->Layer = 7;
        late = objects.CreateChild("Late");
        late->AddComponent<ForceLayer>()->Layer = 9;
    });
    EXPECT_EQ(early->Layer(), 7);
    // The other component has been created too, but it leaves the default layer 0 until the level
    // is prepared.
    EXPECT_EQ(late->Layer(), 0);
    level.hub->PrepareLevel();
    EXPECT_EQ(late->Layer(), 9);
}

}  // namespace

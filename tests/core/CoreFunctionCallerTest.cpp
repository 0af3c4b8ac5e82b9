/*
 * Checks the order in which the driver runs lifecycle phases and frame calls over the core
 * objects. Probes append each call to a shared log as "tag.Operation", and the tests compare that
 * log, or positions in it, with the expected order. Completing the boot load runs PreInit to
 * Begin; the end of the logo animation then lets frames through. Disabling the driver brings
 * Deactivate, and destroying it brings Finish. Many tests clear the log midway so that only the
 * calls after that point count.
 */
#include <gtest/gtest.h>

#include "core/CoreRig.h"
#include "platform/os/Log.h"

using tw::test::lifecycle::CallLog;
using tw::test::lifecycle::CoreRig;
using tw::test::lifecycle::ProbeCore;
using tw::test::lifecycle::SceneBuilder;

namespace {

using Calls = std::vector<std::string>;

constexpr float kFixedStep = 1.0f / 50.0f;

// Three probes: "a" and "c" on active nodes, "b" on an inactive node between them. The log outlives the
// world, whose teardown still finishes the probes.
struct ProbeRig {
    ProbeRig()
        : rig(world, [this](SceneBuilder&, tw::Node& root) {
              a = root.CreateChild("A")->AddComponent<ProbeCore>(&log, "a");
              tw::Node* hidden = root.CreateChild("B");
              // Switched off before the scene is attached, so this probe is inactive throughout
              // the test.
              hidden->SetActive(false);
              b = hidden->AddComponent<ProbeCore>(&log, "b");
              c = root.CreateChild("C")->AddComponent<ProbeCore>(&log, "c");
          }) {
        world.Time().SetFixedFrameTime(kFixedStep);
    }
    CallLog log;
    tw::World world;
    // These pointers must be declared before the rig. Its constructor fills them through the
    // lambda, and initialisers running after it would reset them to null.
    ProbeCore* a = nullptr;
    ProbeCore* b = nullptr;
    ProbeCore* c = nullptr;
    CoreRig rig;
};

TEST(CoreFunctionCaller, RunsEachPhaseOverEveryObjectBeforeTheNextInactiveOnesIncluded) {
    ProbeRig p;
    EXPECT_TRUE(p.log.calls.empty()) << "nothing is discovered before the boot load completes";

    p.rig.Boot();
    // Within a phase the probes follow hierarchy order, and no phase starts until the one before
    // it has reached all three.
    EXPECT_EQ(p.log.calls,
              (Calls{"a.PreInit", "b.PreInit", "c.PreInit", "a.Init", "b.Init", "c.Init", "a.Activate",
                     "b.Activate", "c.Activate", "a.Begin", "b.Begin", "c.Begin"}));
    for (ProbeCore* probe : {p.a, p.b, p.c}) {
        // The hub reference is already set when PreInit runs, so objects may use it from their
        // first phase on.
        EXPECT_TRUE(probe->hubAtPreInit);
        EXPECT_EQ(probe->GameCore.Get(), p.rig.hub);
    }
    // Every core object, the hub and the state machine included, is in the array once.
    EXPECT_EQ(p.rig.driver->CoreObjects().size(), 7u);
}

TEST(CoreFunctionCaller, NoFramesUntilTheLogoHasGoneThenUpdateAndLateUpdateWithTheFrameTime) {
    ProbeRig p;
    tw::World& world = p.world;
    p.rig.Boot();
    p.log.calls.clear();
    for (int i = 0; i < 3; ++i)
        world.Frame(0.0);
    EXPECT_TRUE(p.log.calls.empty()) << "Started: every object has begun but no frame runs";

    p.rig.driver->PlayedLogoAnim();
    // Zero is passed, yet the probes see 0.02 s because the fixed frame time applies. CoreUpdate
    // also overwrites DeltaTime with -1, so a late update that reused the old value would show it.
    world.Frame(0.0);
    EXPECT_EQ(p.log.calls, (Calls{"a.CoreUpdate", "b.CoreUpdate", "c.CoreUpdate", "a.CoreLateUpdate",
                                  "b.CoreLateUpdate", "c.CoreLateUpdate"}))
        << "the object on the inactive node is driven too";
    EXPECT_FLOAT_EQ(p.b->deltaAtUpdate, kFixedStep);
    EXPECT_FLOAT_EQ(p.b->deltaAtLateUpdate, kFixedStep) << "DeltaTime is written again before CoreLateUpdate";
}

// The late loop follows every per-frame update of the frame, whatever was created after the driver.
class LateEngineUpdater : public tw::Component {
public:
    // Not a core object: it asks the engine for Update directly, which lets the test compare
    // engine updates with the driver's late loop.
    explicit LateEngineUpdater(CallLog* log) : tw::Component(tw::TickUpdate), log_(log) {}

protected:
    void Start() override {
        // The log is a parameter because a coroutine copies its parameters into its own frame. A
        // capture would live in the temporary lambda, which is gone by the time the routine
        // resumes.
        StartCoroutine([](CallLog* log) -> tw::Routine {
            for (;;) {
                // Waiting comes first, so the first entry appears one frame after Start.
                co_await tw::NextFrame{};
                log->calls.push_back("routine");
            }
        }(log_));
    }
    void Update() override { log_->calls.push_back("engine.Update"); }

private:
    CallLog* log_;
};

TEST(CoreFunctionCaller, LateLoopRunsAfterEngineUpdatesAndTimedSequences) {
    ProbeRig p;
    tw::World& world = p.world;
    p.rig.Run();
    // Added after the driver is running, so creation order cannot be what puts the late loop last.
    p.rig.scene->CreateRoot("Late")->AddComponent<LateEngineUpdater>(&p.log);
    // This frame runs Start and brings the routine to its first wait; the next one has all the
    // calls to compare.
    world.Frame(0.0);
    p.log.calls.clear();
    world.Frame(0.0);
    // IndexOf returns the log's size for a missing entry, so an update that never ran cannot pass
    // as being earlier.
    const size_t firstLate = p.log.IndexOf("a.CoreLateUpdate");
    EXPECT_LT(p.log.IndexOf("engine.Update"), firstLate);
    EXPECT_LT(p.log.IndexOf("routine"), firstLate);
    EXPECT_LT(p.log.IndexOf("c.CoreUpdate"), firstLate);
}

TEST(CoreFunctionCaller, PhasePriorityOrdersInitOfStartupCarouselAndAnchorManager) {
    CallLog log;
    tw::World world;
    // Hierarchy order is the reverse of the order the Init phase needs.
    CoreRig rig(world, [&](SceneBuilder&, tw::Node& root) {
        root.CreateChild("Anchors")->AddComponent<ProbeCore>(&log, "anchors", CorePriority::AnchorManager);
        root.CreateChild("Plain")->AddComponent<ProbeCore>(&log, "plain");
        root.CreateChild("Carousel")->AddComponent<ProbeCore>(&log, "carousel", CorePriority::Carousel);
        root.CreateChild("Startup")->AddComponent<ProbeCore>(&log, "startup", CorePriority::Startup);
    });
    rig.Boot();
    const size_t startup = log.IndexOf("startup.Init");
    const size_t carousel = log.IndexOf("carousel.Init");
    const size_t anchors = log.IndexOf("anchors.Init");
    // A missing entry would have the log's size as its index. Once anchors.Init is known to be
    // present, the two comparisons below also prove that startup and carousel ran.
    ASSERT_LT(anchors, log.calls.size());
    EXPECT_LT(startup, carousel);
    EXPECT_LT(carousel, anchors);
    EXPECT_LT(anchors, log.IndexOf("plain.Init"));
}

TEST(CoreFunctionCaller, DisableThenDestroyDeactivatesAllThenFinishesAllSkippingDestroyedObjects) {
    ProbeRig p;
    tw::World& world = p.world;
    p.rig.Run();
    // Destroyed between Run and the first frame, so its slot has to be skipped by the update loops
    // and later by Deactivate and Finish.
    world.DestroyImmediate(p.b);
    world.Frame(0.0);
    EXPECT_EQ(p.log.Count("b.CoreUpdate"), 0u);
    EXPECT_EQ(p.log.Count("c.CoreLateUpdate"), 1u);

    p.log.calls.clear();
    // Disabling deactivates the remaining probes, and enabling again logs nothing. Finish waits
    // until the node is destroyed.
    p.rig.driver->SetEnabled(false);
    p.rig.driver->SetEnabled(true);
    world.DestroyImmediate(p.rig.driver->GetNode());
    // Destroying the node disables the driver again: the phases have no restart, so no second Deactivate.
    EXPECT_EQ(p.log.calls, (Calls{"a.Deactivate", "c.Deactivate", "a.Finish", "c.Finish"}));
}

TEST(CoreFunctionCaller, UnloadingTheCoreSceneFinishesObjectsDestroyedAlongWithIt) {
    ProbeRig p;
    tw::World& world = p.world;
    p.rig.Run();
    p.log.calls.clear();
    // The driver and the probes go in the same unload, yet every probe, the one on the inactive
    // node included, is still deactivated and finished exactly once.
    world.UnloadScene(*p.rig.scene);
    EXPECT_EQ(p.log.calls,
              (Calls{"a.Deactivate", "b.Deactivate", "c.Deactivate", "a.Finish", "b.Finish", "c.Finish"}));
}

TEST(CoreFunctionCaller, DestroyedBeforeDiscoveryReportsNoCoreObjects) {
    tw::World world;
    CoreRig rig(world);
    // Captured after the rig is built, so only messages from the driver's destruction are counted.
    tw::LogCapture log;
    world.DestroyImmediate(rig.driver);
    EXPECT_EQ(log.Count("<color=red>Apparently no core objects?</color>"), 1u);
}

TEST(CoreFunctionCaller, ASecondBootCompletionRunsNoPhaseAgain) {
    ProbeRig p;
    p.rig.Boot();
    // The first completion already ran the phases; this one has to leave the counts at one.
    p.rig.driver->OnBootLoaded(nullptr);
    EXPECT_EQ(p.log.Count("a.PreInit"), 1u);
    EXPECT_EQ(p.log.Count("a.Begin"), 1u);
}

// Objects made at run time (copies of a panel) join the phases and frames; before the boot the boot itself
// finds them, and an object adopted twice runs its phases once.
TEST(CoreFunctionCaller, AdoptedObjectsRunThePhasesAtOnceAndGetFramesFromTheNextFrame) {
    ProbeRig p;
    tw::World& world = p.world;
    tw::Node& core = *p.rig.driver->GetNode();
    tw::Node* early = core.CreateChild("Early");
    early->AddComponent<ProbeCore>(&p.log, "early");
    p.rig.driver->Adopt(*early);
    EXPECT_EQ(p.log.Count("early.PreInit"), 0u) << "before discovery the boot finds it";
    p.rig.Run();
    EXPECT_EQ(p.log.Count("early.PreInit"), 1u);

    tw::Node* late = core.CreateChild("Late");
    auto* probe = late->AddComponent<ProbeCore>(&p.log, "late");
    late->CreateChild("Inner")->AddComponent<ProbeCore>(&p.log, "inner");
    p.log.calls.clear();
    // Adoption covers the whole subtree, so "inner" comes along. The phases run across the adopted
    // objects one phase at a time, as at boot, and the second call adds nothing.
    p.rig.driver->Adopt(*late);
    p.rig.driver->Adopt(*late);
    EXPECT_EQ(p.log.calls, (Calls{"late.PreInit", "inner.PreInit", "late.Init", "inner.Init", "late.Activate",
                                  "inner.Activate", "late.Begin", "inner.Begin"}));
    EXPECT_EQ(probe->GameCore.Get(), p.rig.hub);

    p.log.calls.clear();
    world.Frame(0.0);
    EXPECT_EQ(p.log.Count("late.CoreUpdate"), 1u);
    EXPECT_EQ(p.log.Count("inner.CoreLateUpdate"), 1u);
    EXPECT_EQ(p.log.Count("a.CoreUpdate"), 1u);
    // The seven objects of the plain rig plus early, late and inner.
    EXPECT_EQ(p.rig.driver->CoreObjects().size(), 10u);
    // Repeated after a frame has run, because the call above came before the objects had their
    // first frame. The log was cleared before that frame, so zero means no new PreInit.
    p.rig.driver->Adopt(*late);
    EXPECT_EQ(p.log.Count("late.PreInit"), 0u) << "already driven";

    // Adopted and destroyed before its first frame: skipped, never touched.
    tw::Node* brief = core.CreateChild("Brief");
    brief->AddComponent<ProbeCore>(&p.log, "brief");
    p.rig.driver->Adopt(*brief);
    world.DestroyImmediate(brief);
    p.log.calls.clear();
    world.Frame(0.0);
    EXPECT_EQ(p.log.Count("brief.CoreUpdate"), 0u);
    // Despite three Adopt calls "late" finishes once, and the destroyed "brief" is not finished at
    // all.
    world.UnloadScene(*p.rig.scene);
    EXPECT_EQ(p.log.Count("late.Finish"), 1u);
    EXPECT_EQ(p.log.Count("brief.Finish"), 0u);
}

}  // namespace

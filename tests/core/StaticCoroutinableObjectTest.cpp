/*
 * Tests two helpers that work outside the hub's usual flow: a host node that runs coroutines
 * started from static code, and a component that drives chosen core objects when a scene is used
 * without the full game. The first test follows timed routines across a scene unload and after the
 * host is destroyed. The other two attach the same kind of scene, without and then with a GameCore
 * in the world, and compare the phases logged.
 */
#include <gtest/gtest.h>

#include "core/CoreRig.h"
#include "core/GameCore.h"
#include "core/InitialiseCoreObjectsFromScene.h"
#include "core/StaticCoroutinableObject.h"
#include "platform/os/Log.h"

using tw::test::lifecycle::CallLog;
using tw::test::lifecycle::ProbeCore;
using tw::test::lifecycle::SceneBuilder;

namespace {

size_t HostNodes(const tw::World& world) {
    size_t n = 0;
    // PersistentScene is called on a non-const world, hence the cast; the function itself only
    // reads names.
    const tw::Scene& persistent = const_cast<tw::World&>(world).PersistentScene();
    for (size_t i = 0; i < persistent.RootCount(); ++i)
        n += persistent.Root(i)->Name == "CoroutineableObject";
    return n;
}

// The flag is set only when the routine resumes after its wait, so a stopped routine leaves it
// false. Only a pointer is kept, so the flag has to outlive the routine.
tw::Routine SetAfter(float seconds, bool* flag) {
    co_await tw::Seconds{seconds};
    *flag = true;
}

TEST(StaticCoroutinableObject, OneSurvivingHostIsCreatedOnFirstUseAndReplacedWhenDestroyed) {
    tw::World world;
    world.Time().SetFixedFrameTime(0.1f);
    EXPECT_EQ(HostNodes(world), 0u);

    bool first = false, second = false;
    // With frames of 0.1 s, a wait of 0.25 s is over by the third frame, at 0.3 s, which is why
    // three frames are run below.
    StaticCoroutinableObject::StartACoroutine(SetAfter(0.25f, &first));
    const tw::CoroutineHandle stopped = StaticCoroutinableObject::StartACoroutine(SetAfter(0.25f, &second));
    StaticCoroutinableObject::StopACoroutine(stopped);
    EXPECT_EQ(HostNodes(world), 1u);
    StaticCoroutinableObject* host = StaticCoroutinableObject::CoroutinableObject();

    tw::Scene& level = world.CreateScene("level", 3);
    world.UnloadScene(level);
    for (int i = 0; i < 3; ++i)
        world.Frame(0.0);
    EXPECT_TRUE(first) << "the sequence runs on the host, across scene unloads";
    EXPECT_FALSE(second);
    EXPECT_EQ(StaticCoroutinableObject::CoroutinableObject(), host);

    // Leaves the static access without a living host. The next start has to create a new one, and
    // a count of one shows that the old node is gone and was not doubled.
    world.DestroyImmediate(host->GetNode());
    StaticCoroutinableObject::StartACoroutine(SetAfter(0.0f, &second));
    EXPECT_EQ(HostNodes(world), 1u);
}

TEST(InitialiseCoreObjectsFromScene, RunsTheChosenObjectsPhasesWithoutFramesOrHub) {
    CallLog log;
    tw::LogCapture messages;
    tw::World world;
    SceneBuilder b("level", 3);
    tw::Node* root = b.Root("Solo");
    auto* probe = root->AddComponent<ProbeCore>(&log, "p");
    auto* caller = root->AddComponent<InitialiseCoreObjectsFromScene>();
    caller->SpecificCoreObjects.emplace_back();
    b.Wire(caller->SpecificCoreObjects.back(), probe);
    // Attaching the scene runs the first three phases at once, before any frame; Begin comes only
    // with the frames that follow.
    tw::Scene& scene = b.Attach(world);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"p.PreInit", "p.Init", "p.Activate"}));

    world.Frame(0.02);
    world.Frame(0.02);
    EXPECT_EQ(log.calls.back(), "p.Begin");
    EXPECT_EQ(log.Count("p.CoreUpdate"), 0u);
    // There is no hub in this world, so the probe's reference stays empty, and nothing calls
    // CoreUpdate even after Begin.
    EXPECT_FALSE(probe->GameCore);

    world.UnloadScene(scene);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"p.PreInit", "p.Init", "p.Activate", "p.Begin",
                                                   "p.Deactivate", "p.Finish"}));
    for (const char* phase : {"AWAKE", "START", "DESTROY"})
        EXPECT_EQ(messages.CountContaining(std::string("MANUALLY CALLING ") + phase + " FUNCS"), 1u);
}

TEST(InitialiseCoreObjectsFromScene, RunsNothingInsideTheFullGame) {
    CallLog log;
    tw::LogCapture messages;
    tw::World world;
    // The GameCore has to exist before the level is attached, since the phases would otherwise
    // start during Attach. With it present, the component leaves the probe alone from attaching to
    // unloading.
    world.PersistentScene().CreateRoot("Core")->AddComponent<GameCore>();
    SceneBuilder b("level", 3);
    tw::Node* root = b.Root("SoloOnly");
    auto* probe = root->AddComponent<ProbeCore>(&log, "p");
    auto* caller = root->AddComponent<InitialiseCoreObjectsFromScene>();
    caller->SpecificCoreObjects.emplace_back();
    b.Wire(caller->SpecificCoreObjects.back(), probe);
    tw::Scene& scene = b.Attach(world);
    world.Frame(0.02);
    world.UnloadScene(scene);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(messages.CountContaining("MANUALLY CALLING"), 0u);
}

}  // namespace

/*
 * Checks how scenes written as JSON get into a world: built apart from the frame, then attached
 * and woken when a frame polls the loader. LoadSceneAsync hands back an operation whose success,
 * failure or cancellation is settled by world.Frame, so tests that need a fixed outcome call
 * WaitUntilBuilt first; without it the worker may or may not have finished. LoadSceneNow needs no
 * frame and takes a prebuilt scene if its path has one. The static counter Probe::Awakened tells
 * whether, and how far, a scene has woken.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "TestComponents.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"

using namespace tw;

namespace {

// Runs after the loader in BeginFrame and notes what the frame found there.
class Marker : public WorldSystem {
public:
    void BeginFrame(World& world) override {
        seen.push_back(world.SceneByBuildIndex(1) ? Probe::Awakened : -1);
    }
    std::vector<int> seen;  // per frame: -1 before scene 1 is attached, else how many probes had woken
};

class SceneLoadingTest : public ContentTest {
protected:
    // A scene's place in the build list is its build index: core 0, a 1, b 2, broken 3. The broken
    // scene has a number where the others have a string id, which makes its load fail. The wake
    // counter is static and keeps its value from test to test, so it is zeroed here.
    void SetUp() override {
        Write("scenes/core.json", R"({ "nodes": [{ "id": "core" }] })");
        Write("scenes/a.json", R"({ "nodes": [
          { "id": "a", "components": [{ "type": "Probe", "Target": { "ref": "b" } }] }, { "id": "b" } ] })");
        Write("scenes/b.json", R"({ "nodes": [{ "id": "b" }] })");
        Write("scenes/broken.json", R"({ "nodes": [{ "id": 5 }] })");
        Probe::Awakened = 0;
        loading = std::make_unique<SceneLoading>(
            world, Paths(),
            BuildList({"scenes/core.json", "scenes/a.json", "scenes/b.json", "scenes/broken.json"}));
    }
    // Takes the loader down while the world it was built on still exists. Tests that have reset it
    // already leave a null pointer, on which a second reset does nothing.
    void TearDown() override { loading.reset(); }

    std::unique_ptr<SceneLoading> loading;
};

TEST_F(SceneLoadingTest, AsyncLoadAttachesAtTheNextPollInBeginFrame) {
    Marker marker;
    world.AddSystem(&marker);
    int completions = 0;
    auto op = loading->LoadSceneAsync(1);
    op->Completed.Subscribe(this, [&](SceneLoadOperation& done) {
        ++completions;
        EXPECT_TRUE(done.Succeeded());
    });
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(loading->IsLoading(1));

    // Blocks until the worker is through, which makes the next frame's result certain. It attaches
    // nothing itself, as the checks below show.
    loading->WaitUntilBuilt();
    EXPECT_FALSE(op->IsDone()) << "a built scene waits for the main thread's poll";
    EXPECT_EQ(world.SceneByBuildIndex(1), nullptr);
    EXPECT_EQ(Probe::Awakened, 0);

    world.Frame(0);
    // One frame ran, so there is one entry, and its value is the wake count: scene a has a single
    // probe. An entry of -1 would mean the scene was attached too late for systems that follow the
    // loader in the same frame.
    EXPECT_EQ(marker.seen, std::vector<int>{1}) << "attached and awake within the loader's BeginFrame";
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded());
    EXPECT_EQ(completions, 1);
    Scene* scene = op->GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, world.SceneByBuildIndex(1));
    EXPECT_EQ(scene->Name, "a");
    auto* probe = &Must(scene->Root(0)->GetComponent<Probe>());
    EXPECT_EQ(probe->Target.Get(), scene->Root(1)) << "references across nodes are bound on attach";
    EXPECT_FALSE(loading->IsLoading(1));

    world.Frame(0);
    EXPECT_EQ(completions, 1) << "completion is raised once";
    loading->UnloadSceneAsync(1);
    EXPECT_EQ(op->GetScene(), scene) << "unloads wait for the next poll";
    world.Frame(0);
    EXPECT_EQ(world.SceneByBuildIndex(1), nullptr);
    EXPECT_EQ(op->GetScene(), nullptr);
    // The marker is a local, so the world must let go of it before this function returns.
    world.RemoveSystem(&marker);
}

TEST_F(SceneLoadingTest, CompletionsKeepRequestOrderAndFailuresAreLogged) {
    std::vector<std::string> order;
    // The name is captured by value because the handler runs after this lambda has returned; the
    // list is captured by reference and outlives the frames that raise the events.
    auto track = [&](std::shared_ptr<SceneLoadOperation> op, std::string name) {
        op->Completed.Subscribe(this, [&order, name](SceneLoadOperation&) { order.push_back(name); });
        return op;
    };
    auto a = track(loading->LoadSceneAsync(1), "a");
    // Past the end of the four-entry list, so it cannot succeed, yet it keeps its place in the
    // queue and completes between a and b.
    auto missing = track(loading->LoadSceneAsync(99), "99");
    auto b = track(loading->LoadSceneAsync("scenes/b.json"), "b");
    auto broken = track(loading->LoadSceneAsync(3), "broken");
    auto outside = track(loading->LoadSceneAsync("scenes/elsewhere.json"), "elsewhere");
    EXPECT_EQ(b->BuildIndex(), 2) << "a path in the build list gets its build index";
    EXPECT_EQ(outside->BuildIndex(), -1);

    LogCapture log;
    const std::vector<std::string> all = {"a", "99", "b", "broken", "elsewhere"};
    world.Frame(0);  // whatever the worker has finished by now completes, and only in request order
    // Guards the iterator arithmetic below, which would run past the end of the expected list if
    // there were more completions than requests.
    ASSERT_LE(order.size(), all.size());
    // Compares with the expected list cut to the same length, so any progress of the worker passes
    // if the order is right: after two completions the list must read a, 99.
    EXPECT_EQ(order, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(order.size())));

    loading->WaitUntilBuilt();
    world.Frame(0);
    EXPECT_EQ(order, all);
    EXPECT_TRUE(a->Succeeded());
    EXPECT_TRUE(b->Succeeded());
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_FALSE(broken->Succeeded());
    EXPECT_FALSE(outside->Succeeded());
    EXPECT_NE(missing->Error().find("no scene at build index 99"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file's path and position.
    EXPECT_EQ(broken->Error().rfind("scenes/broken.json:1:", 0), 0u) << broken->Error();
    // Five requests, of which three fail: 99, broken and elsewhere. Their log lines follow request
    // order and repeat the text held by the operations.
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 3u);
    EXPECT_EQ(log.Lines()[0].text, missing->Error());
    EXPECT_EQ(log.Lines()[1].text, broken->Error());
    EXPECT_EQ(log.Lines()[2].text, outside->Error());
    EXPECT_EQ(world.Scenes().size(), 3u) << "a, b and the persistent scene";
}

TEST_F(SceneLoadingTest, UnloadWhileLoadingDropsTheSceneWhenItsLoadFinishes) {
    LogCapture log;
    auto dropped = loading->LoadSceneAsync(1);
    // Cancels the pending request. IsLoading turns false at once, but the operation itself is
    // settled by the next frame, as cancelled rather than failed, and so logs nothing.
    loading->UnloadSceneAsync(1);
    EXPECT_FALSE(loading->IsLoading(1));
    loading->WaitUntilBuilt();
    world.Frame(0);
    EXPECT_TRUE(dropped->IsDone());
    EXPECT_TRUE(dropped->Cancelled());
    EXPECT_FALSE(dropped->Succeeded());
    EXPECT_EQ(dropped->GetScene(), nullptr);
    EXPECT_EQ(world.SceneByBuildIndex(1), nullptr);
    EXPECT_EQ(Probe::Awakened, 0) << "a dropped scene never wakes";
    EXPECT_TRUE(log.Lines().empty());

    // Asked for again after the unload: that load stands, even with the unload not yet carried out.
    auto first = loading->LoadSceneAsync(1);
    loading->WaitUntilBuilt();
    world.Frame(0);
    ASSERT_TRUE(first->Succeeded());
    loading->UnloadSceneAsync(1);
    // The unload before it is still queued and must hit the copy already loaded, not this newer
    // request. After the frame the first operation has lost its scene and index 1 belongs to the
    // second.
    auto second = loading->LoadSceneAsync(1);
    loading->WaitUntilBuilt();
    world.Frame(0);
    EXPECT_EQ(first->GetScene(), nullptr) << "the loaded copy went";
    ASSERT_TRUE(second->Succeeded());
    EXPECT_EQ(world.SceneByBuildIndex(1), second->GetScene());
    EXPECT_EQ(world.Scenes().size(), 2u);

    loading->UnloadSceneAsync(2);  // never loaded: nothing happens
    world.Frame(0);
    EXPECT_EQ(world.Scenes().size(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SceneLoadingTest, ALoadIsDoneOnlyOnceItsSceneIsAwakeInRequestOrderAndMayBeUnloadedWhileWaking) {
    std::string nodes;
    for (int i = 0; i < 6; ++i)
        nodes += std::string(i ? "," : "") + R"({ "id": "p)" + std::to_string(i) +
                 R"(", "components": [{ "type": "Probe" }] })";
    Write("scenes/big.json", R"({ "nodes": [)" + nodes + "] }");
    // Destroyed by hand first, because a plain assignment would build the new loader while the old
    // one was still attached to the same world.
    loading.reset();
    loading = std::make_unique<SceneLoading>(
        world, Paths(), BuildList({"scenes/core.json", "scenes/a.json", "scenes/b.json", "scenes/big.json"}));
    // The first limit is infinite, so the second alone decides: two components wake per frame, and
    // the six probes of the big scene need three frames.
    world.SetWakeBudget({std::numeric_limits<double>::infinity(), 2});

    std::vector<std::string> order;
    auto big = loading->LoadSceneAsync(3);
    // Scene b has no probes and could finish at once; it is held back purely by the request ahead
    // of it.
    auto small = loading->LoadSceneAsync(2);
    big->Completed.Subscribe(this, [&](SceneLoadOperation&) { order.push_back("big"); });
    small->Completed.Subscribe(this, [&](SceneLoadOperation&) { order.push_back("small"); });
    loading->WaitUntilBuilt();
    // Wake counts are 2 after the first frame and 4 after the second. The big scene can already be
    // found in the world, though its load still counts as pending.
    for (int frame = 1; frame <= 2; ++frame) {
        world.Frame(0);
        EXPECT_EQ(Probe::Awakened, 2 * frame);
        EXPECT_FALSE(big->IsDone()) << "not done while its scene wakes";
        EXPECT_TRUE(loading->IsLoading(3));
        EXPECT_FALSE(small->IsDone()) << "a later load waits for it";
        EXPECT_NE(world.SceneByBuildIndex(3), nullptr);
    }
    // The third frame wakes the last two probes, which completes the big load, and the small one
    // follows within the same frame.
    world.Frame(0);
    EXPECT_EQ(Probe::Awakened, 6);
    EXPECT_EQ(order, (std::vector<std::string>{"big", "small"}));
    ASSERT_TRUE(big->Succeeded());
    EXPECT_TRUE(big->GetScene()->IsAwake());
    EXPECT_EQ(loading->PendingCount(), 0u);

    // Unloaded halfway through its wake: the load is dropped, and the scene goes.
    loading->UnloadSceneAsync(3);
    // Requested while the old copy is still waiting to be unloaded. The next frame removes that
    // copy and wakes two probes of the new one, taking the count from 6 to 8.
    auto again = loading->LoadSceneAsync(3);
    loading->WaitUntilBuilt();
    world.Frame(0);
    ASSERT_FALSE(again->IsDone());
    EXPECT_EQ(Probe::Awakened, 8);
    loading->UnloadSceneAsync(3);
    world.Frame(0);  // two more wake at the frame's start, then the loader unloads it
    EXPECT_EQ(Probe::Awakened, 10);
    EXPECT_TRUE(again->Cancelled());
    EXPECT_EQ(again->GetScene(), nullptr);
    EXPECT_FALSE(loading->IsLoading(3));
    EXPECT_EQ(world.SceneByBuildIndex(3), nullptr);
    EXPECT_EQ(world.WakingCount(), 0u);
    // Gives the two probes still asleep a chance to wake; the count staying at 10 shows that the
    // unload took them out of the queue.
    world.Frame(0);
    EXPECT_EQ(Probe::Awakened, 10) << "the rest of it never woke";
    EXPECT_EQ(world.Scenes().size(), 2u) << "scene b and the persistent scene";
}

TEST_F(SceneLoadingTest, LoadSceneNowAttachesAtOnceOrLogsWhy) {
    LogCapture log;
    // No frame runs before the checks, so the scene must be attached, and its nodes registered, by
    // the time the call returns.
    Scene* core = loading->LoadSceneNow(0);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->BuildIndex, 0);
    EXPECT_TRUE(core->IsAttached());
    EXPECT_TRUE(core->Root(0)->IsRegistered());

    std::string error;
    // The reason goes both to the caller's string and to the log, with the same text. The next
    // call passes no string and is still logged.
    EXPECT_EQ(loading->LoadSceneNow(3, &error), nullptr);
    EXPECT_EQ(loading->LoadSceneNow(42), nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, error);
    EXPECT_NE(error.find("/nodes/0/id"), std::string::npos) << error;
    EXPECT_NE(log.Lines()[1].text.find("build index 42"), std::string::npos);
}

// A prebuilt scene is what LoadSceneNow of its path attaches (woken as any), once; other paths build as
// before, and a prebuild nobody takes goes with the loader.
TEST_F(SceneLoadingTest, APrebuiltSceneIsAttachedByTheLoadOfItsPath) {
    // Building wakes nothing: the counter is still 0 after the unrelated load of b, and reaches 1
    // when the load of index 1, the same path, attaches the prebuilt scene.
    loading->PrebuildNow("scenes/a.json");
    Scene* b = loading->LoadSceneNow(2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BuildIndex, 2);
    EXPECT_EQ(Probe::Awakened, 0);
    Scene* a = loading->LoadSceneNow(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->BuildIndex, 1);
    EXPECT_TRUE(a->IsAttached());
    EXPECT_EQ(Probe::Awakened, 1);
    ASSERT_NE(loading->LoadSceneNow(1), nullptr);  // built anew
    EXPECT_EQ(Probe::Awakened, 2);

    LogCapture log;
    // The capture covers both the prebuild and the load, so the single line shows that the failure
    // is reported once, not once for each.
    loading->PrebuildNow("scenes/broken.json");
    EXPECT_EQ(loading->LoadSceneNow(3), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("/nodes/0/id"), std::string::npos);
    loading->PrebuildNow("scenes/core.json");
    loading.reset();
}

// Nothing waits for the worker, so the loader is destroyed with its builds at an unknown stage.
// The operations are shared pointers and outlive it, and must then read as done but unsuccessful.
// The later frame shows that the world runs on without the loader, holding just its persistent
// scene.
TEST_F(SceneLoadingTest, LoadsInFlightAtShutDownAreDroppedSafely) {
    auto op = loading->LoadSceneAsync(1);
    auto other = loading->LoadSceneAsync(2);
    loading.reset();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_EQ(op->GetScene(), nullptr);
    world.Frame(0);
    EXPECT_EQ(world.Scenes().size(), 1u);
}

}  // namespace

// Loading a generated level scene of 2,000 nodes: the parse-and-build that runs on the loader's worker
// thread, and the attach (register, bind references, wake) that the main thread does in one frame's
// BeginFrame. The attach is the part a frame pays for; it should stay under 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Goals.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"

namespace {

// Stand-ins for a level's components: numbers, vectors, an enumeration and references.
class BenchBody : public tw::Component {
public:
    // Mass, Velocity and Target are set in the JSON of every plain node, while Kinematic is not
    // and keeps this default.
    float Mass = 1.0f;
    glm::vec3 Velocity{0.0f};
    bool Kinematic = false;
    tw::Ref<tw::Node> Target;
    static void Reflect(tw::TypeBuilder<BenchBody>& type) {
        type.Field("Mass", &BenchBody::Mass)
            .Field("Velocity", &BenchBody::Velocity)
            .Field("Kinematic", &BenchBody::Kinematic)
            .Field("Target", &BenchBody::Target);
    }

protected:
    // Waking does a small piece of real work per body: it resolves Target and keeps the outcome,
    // so the attach being timed includes a reference lookup for each of them.
    void Awake() override { awake_ = Target.Get() != nullptr; }

private:
    bool awake_ = false;
};

// The component with the most references: one to another component and a list of nodes. The JSON
// gives Other as a node's id although the field refers to a BenchBody, so the node named has to
// carry one; each plain node does, and so does the prefab's base.
class BenchLink : public tw::Component {
public:
    tw::Ref<BenchBody> Other;
    std::vector<tw::Ref<tw::Node>> Points;
    int Channel = 0;
    static void Reflect(tw::TypeBuilder<BenchLink>& type) {
        type.Field("Other", &BenchLink::Other)
            .Field("Points", &BenchLink::Points)
            .Field("Channel", &BenchLink::Channel);
    }
};

class BenchSpin : public tw::Component {
public:
    float DegreesPerSecond = 90.0f;
    // The identity rotation, as glm's constructor takes w first. The generated JSON does not set
    // it.
    glm::quat Rest{1.0f, 0.0f, 0.0f, 0.0f};
    static void Reflect(tw::TypeBuilder<BenchSpin>& type) {
        type.Field("DegreesPerSecond", &BenchSpin::DegreesPerSecond).Field("Rest", &BenchSpin::Rest);
    }
};

// The whole level: 400 prefab nodes, 40 group roots and the 1,560 plain nodes that WriteLevel
// works out from these three numbers.
constexpr int kNodes = 2000;
constexpr int kPrefabInstances = 100;  // of a 4-node prefab: 400 of the nodes
constexpr int kGroups = 40;            // roots holding the plain nodes

// Both references wrap round at total, so they name plain nodes that exist. With 1,560 nodes, node
// 1559 points to n0 as next and to n6 as far, since 1559 * 7 + 13 = 10926 leaves 6. Many of them
// point forward to nodes that come later in the file.
std::string NodeJson(int i, int total) {
    const std::string id = "n" + std::to_string(i);
    const std::string next = "n" + std::to_string((i + 1) % total);
    const std::string far = "n" + std::to_string((i * 7 + 13) % total);
    // The nodes lie on a grid 50 wide with steps of 0.02. The integer division comes before the
    // multiplication: node 123 is in column 23 and row 2, at 0.46, 0.04.
    return "{ \"id\": \"" + id + "\", \"layer\": " + std::to_string(i % 8) + ", \"position\": [" +
           std::to_string(i % 50 * 0.02) + ", " + std::to_string(i / 50 * 0.02) +
           ", 0], \"rotation\": [0, 0, " + std::to_string(i % 360) +
           "], \"components\": ["
           "{ \"type\": \"BenchBody\", \"Mass\": 0.02, \"Velocity\": [0, 1, 0], \"Target\": { \"ref\": \"" +
           next +
           "\" } }, "
           "{ \"type\": \"BenchLink\", \"Other\": { \"ref\": \"" +
           far + "\" }, \"Channel\": " + std::to_string(i % 4) + ", \"Points\": [{ \"ref\": \"" + next +
           "\" }, { \"ref\": \"" + far +
           "\" }] }, "
           "{ \"type\": \"BenchSpin\", \"DegreesPerSecond\": " +
           std::to_string(i % 90) + " } ] }";
}

// Writes the generated level into a content folder of its own; returns the folder.
std::filesystem::path WriteLevel() {
    // The process id keeps two runs at the same time out of each other's folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("tw_bench_scene_load_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    // Four nodes, as kPrefabInstances counts on: base, joint, tip and aim. Base refers down to tip
    // and joint refers up to base, so binding goes both ways. The temporary stream closes the file
    // at the end of the statement, before anything reads it.
    std::ofstream(root / "prefabs" / "arm.json") << R"({ "nodes": [
      { "id": "base", "components": [{ "type": "BenchBody", "Mass": 0.5, "Target": { "ref": "tip" } },
                                     { "type": "BenchSpin", "DegreesPerSecond": 45 }],
        "children": [
          { "id": "joint", "components": [{ "type": "BenchLink", "Other": { "ref": "base" } }],
            "children": [{ "id": "tip", "components": [{ "type": "BenchBody" }] }] },
          { "id": "aim", "position": [0, 0.1, 0] } ] } ] })";

    // 2000 - 400 - 40 = 1560. This is also the total given to NodeJson, so the number of nodes
    // written must match it or references would name missing ids.
    const int plain = kNodes - kPrefabInstances * 4 - kGroups;
    std::string scene = "{ \"nodes\": [\n";
    int n = 0;
    for (int g = 0; g < kGroups; ++g) {
        scene +=
            std::string(g ? ",\n" : "") + "{ \"id\": \"group" + std::to_string(g) + "\", \"children\": [";
        // The first groups take one node more when the division leaves a remainder, so the counts
        // add up to plain. Here it is 39 for each of the 40 groups.
        const int count = plain / kGroups + (g < plain % kGroups ? 1 : 0);
        // n runs on across the groups, which keeps the ids unique in the scene.
        for (int k = 0; k < count; ++k)
            scene += std::string(k ? ",\n  " : "\n  ") + NodeJson(n++, plain);
        scene += "] }";
    }
    // Each arm changes a reference and a number of the prefab, so the build has overrides to apply
    // as well. Arm 7 stands at x = 0.07 and its tip targets n7; p stays below 100, so that plain
    // node exists.
    for (int p = 0; p < kPrefabInstances; ++p)
        scene += ",\n{ \"prefab\": \"prefabs/arm.json\", \"id\": \"arm" + std::to_string(p) +
                 "\", \"position\": [" + std::to_string(p * 0.01) +
                 ", 0, 0], \"override\": { \"tip/BenchBody\": { \"Target\": "
                 "{ \"ref\": \"n" +
                 std::to_string(p) + "\" } }, \"BenchLink\": { \"Channel\": 2 } } }";
    scene += "\n] }\n";
    std::ofstream(root / "scenes" / "level.json") << scene;
    return root;
}

const std::filesystem::path& ContentRoot() {
    // The level is written at the first call and shared by all the benchmarks after that. When a
    // filter leaves them all out, the call in main writes it just before removing it.
    static const std::filesystem::path root = WriteLevel();
    return root;
}

tw::ContentPaths Paths() {
    std::string error;
    return *tw::ContentPaths::At(ContentRoot(), error);
}

// The generated level builds, or the benchmark says why not.
bool LevelBuilds(benchmark::State& state, const tw::ContentPaths& paths) {
    // A trial build, thrown away on return. A level that fails is reported with its error before
    // the timed loop starts, and the caller must then return at once.
    tw::SceneBuild build = tw::SceneBuilder::Build(paths, "scenes/level.json", 3);
    if (!build.scene) state.SkipWithError(build.error.c_str());
    return build.scene != nullptr;
}

// Request to built on the loader's worker thread (parse, prefabs, nodes, components, fields).
void BM_SceneBuildOnWorker(benchmark::State& state) {
    // Declared before the loading that is given it, so it is destroyed after it.
    tw::World world;
    tw::SceneLoading loading(world, Paths(), tw::BuildList({"scenes/level.json"}));
    if (!LevelBuilds(state, loading.Paths())) return;
    size_t nodes = 0;
    for (auto _ : state) {
        // The clock covers the request and the wait only. The measured seconds go to
        // SetIterationTime, which is why this benchmark is registered with UseManualTime.
        const auto start = std::chrono::steady_clock::now();
        auto op = loading.LoadSceneAsync(0);
        loading.WaitUntilBuilt();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        world.Frame(0.016);  // attach, outside the measurement
        nodes = op->GetScene() ? op->GetScene()->NodeCount() : 0;
        // The unload and the frame after it are also outside the measurement; they clear the way
        // for the next iteration to load the same scene again.
        loading.UnloadSceneAsync(0);
        world.Frame(0.016);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}

// The main thread's share: World::AttachScene of the built scene.
void BM_SceneAttachOnMainThread(benchmark::State& state) {
    tw::World world;
    const tw::ContentPaths paths = Paths();
    if (!LevelBuilds(state, paths)) return;
    size_t components = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Attaching takes the built scene away from the build, so each iteration needs a new one,
        // made while the timer is paused.
        tw::SceneBuild build = tw::SceneBuilder::Build(paths, "scenes/level.json", 3);
        state.ResumeTiming();
        tw::Scene& scene = world.AttachScene(std::move(build.scene));
        state.PauseTiming();
        std::vector<tw::Component*> all;
        scene.GetComponentsInChildren(all, true);
        // The JSON asks for 5,080: three on each of the 1,560 plain nodes and four in each of the
        // 100 arms. Groups and aim nodes have none.
        components = all.size();
        world.UnloadScene(scene);
        state.ResumeTiming();
    }
    state.counters["components"] = static_cast<double>(components);
}

// For comparison: unloading the same scene (OnDisable, OnDestroy, freeing), also on the main thread.
void BM_SceneUnloadOnMainThread(benchmark::State& state) {
    tw::World world;
    const tw::ContentPaths paths = Paths();
    if (!LevelBuilds(state, paths)) return;
    for (auto _ : state) {
        state.PauseTiming();
        // Build and attach are both preparation here; only the unload below is timed.
        tw::Scene& scene = world.AttachScene(tw::SceneBuilder::Build(paths, "scenes/level.json", 3).scene);
        state.ResumeTiming();
        world.UnloadScene(scene);
    }
}

}  // namespace

// The "type" strings in the generated JSON are these class names, so a renamed class must be
// renamed there too.
TW_REGISTER_COMPONENT(BenchBody)
TW_REGISTER_COMPONENT(BenchLink)
TW_REGISTER_COMPONENT(BenchSpin)

BENCHMARK(BM_SceneBuildOnWorker)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneAttachOnMainThread)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SceneUnloadOnMainThread)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    tw::Log::SetConsole(true);
    // The status is held back so that the folder can be removed once the benchmarks have run. The
    // goal of 1000 us is the 1 ms a frame may spend.
    const int status = tw::bench::RunWithGoals(
        argc, argv,
        {{"BM_SceneAttachOnMainThread", "scene attach (2,000 nodes) on the main thread", 1000, "us", ""}});
    std::error_code ec;
    // With the error code given, a folder that cannot be removed neither throws nor changes the
    // exit status.
    std::filesystem::remove_all(ContentRoot(), ec);
    return status;
}

// The per-frame fan-out of the game's two drivers: the core driver's main loop over live core objects,
// and an active level hub's fixed-step and frame loops over its scene objects, in whole engine frames.
// The physics step is the engine's 0.02 s: at 50 frames per second every frame has one step (each scene
// object is called twice per frame), at the game's target of 300 one frame in six has.
#include <benchmark/benchmark.h>

#include <memory>

#include "Goals.h"
#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "core/LiveCoreObject.h"
#include "level/LevelLoader.h"
#include "level/SceneCore.h"
#include "level/SceneObject.h"
#include "platform/os/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "support/alloc/AllocationCounter.h"

namespace {

class TickingCore : public LiveCoreObject {
public:
    void CoreUpdate() override { elapsed += DeltaTime; }
    float elapsed = 0.0f;
};

class TickingSceneObject : public SceneObject {
public:
    void CommenceFixedUpdate() override { stepped += DeltaTime; }
    void CommenceUpdate() override { elapsed += DeltaTime; }
    float stepped = 0.0f;
    float elapsed = 0.0f;
};

constexpr float kFixedStep = 0.02f;

struct Game {
    Game(int objects, int framesPerSecond) {
        world.Time().SetFixedFrameTime(1.0f / static_cast<float>(framesPerSecond));
        world.Time().SetFixedDeltaTime(kFixedStep);

        auto core = std::make_unique<tw::Scene>("core", 0);
        tw::Node* root = core->CreateRoot("Core");
        auto* hub = root->AddComponent<GameCore>();
        driver = root->AddComponent<CoreFunctionCaller>();
        auto* loader = root->AddComponent<LevelLoader>();
        loader->SceneIndices = {3};
        auto* camera = root->CreateChild("MainCamera")->AddComponent<tw::Camera>();
        core->DeferBind(&driver->GameCore, hub);
        core->DeferBind(&hub->LevelLoader, loader);
        core->DeferBind(&hub->MainCamera, camera);
        for (int i = 0; i < objects; ++i)
            root->CreateChild("Live")->AddComponent<TickingCore>();
        world.AttachScene(std::move(core));
        driver->OkGo();
        driver->PlayedLogoAnim();

        auto level = std::make_unique<tw::Scene>("level", 3);
        tw::Node* levelRoot = level->CreateRoot("Level");
        hub_ = levelRoot->AddComponent<SceneCore>();
        tw::Node* objectsRoot = levelRoot->CreateChild("Objects");
        level->DeferBind(&hub_->SceneObjectsRoot, objectsRoot);
        for (int i = 0; i < objects; ++i)
            objectsRoot->CreateChild("Part")->AddComponent<TickingSceneObject>();
        world.AttachScene(std::move(level));
        hub_->PrepareLevel();
        hub_->ActivateLevel();
        for (int i = 0; i < 60; ++i)
            world.Frame(0.0);  // past the Start messages and first-use growth
    }

    tw::World world;
    CoreFunctionCaller* driver = nullptr;
    SceneCore* hub_ = nullptr;
};

void BM_FrameFanOut(benchmark::State& state) {
    tw::Log::SetConsole(false);
    const auto objects = static_cast<int>(state.range(0));
    Game game(objects, static_cast<int>(state.range(1)));
    // Counted over untimed frames, so that the benchmark library's own bookkeeping is not counted.
    constexpr int kCountedFrames = 1000;
    const tw::test::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i)
        game.world.Frame(0.0);
    const auto allocated = static_cast<double>(allocations.Count());

    for (auto _ : state)
        game.world.Frame(0.0);
    // Per object (core and scene objects alike) per frame.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2.0 * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = allocated / kCountedFrames;
}
BENCHMARK(BM_FrameFanOut)->ArgNames({"objects", "fps"})->Args({1000, 50})->Args({1000, 300});

// The floor on this machine: the calls of one 50 fps frame on the same objects through plain pointers,
// without the engine's frame, the handles' liveness checks or the hubs' activity checks.
void BM_PlainVirtualCallsOnTheSameObjects(benchmark::State& state) {
    tw::Log::SetConsole(false);
    const auto objects = static_cast<int>(state.range(0));
    Game game(objects, 50);
    std::vector<LiveCoreObject*> live;
    game.world.FindObjectsOfType(live);
    std::vector<SceneObject*> parts;
    game.world.FindObjectsOfType(parts);
    for (auto _ : state) {
        for (SceneObject* o : parts) {
            o->DeltaTime = kFixedStep;
            o->CommenceFixedUpdate();
        }
        for (LiveCoreObject* o : live) {
            o->DeltaTime = kFixedStep;
            o->CoreUpdate();
        }
        for (SceneObject* o : parts) {
            o->DeltaTime = kFixedStep;
            o->CommenceUpdate();
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2.0 * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualCallsOnTheSameObjects)->ArgName("objects")->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(
        argc, argv,
        {{"BM_FrameFanOut/objects:1000/fps:300", "frame fan-out: heap allocations per frame", 0, "allocs",
          "allocs_per_frame"}});
}

// One frame of the showcase level (content/scenes/showcase.json: one of every contraption prefab, the
// ball with its sounds and roll sensor), headless: the level's fixed-step and frame fan-out, one physics
// step, the animators, and the sound engine mixing on its manual device. The finger presses and lifts
// every half second, so the plunger charges and fires, the flipper flips, the slider and wave bridge run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneLoading.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/os/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Layers.h"
#include "platform/scene/World.h"
#include "support/alloc/AllocationCounter.h"

namespace {

struct Showcase {
    std::unique_ptr<tw::AudioSystem> audio;
    tw::World world;
    tw::InputSystem input;
    std::unique_ptr<tw::PhysicsWorld> physics;
    tw::AnimationSystem animation;
    std::unique_ptr<tw::SceneLoading> loading;
    int frame = 0;

    Showcase() {
        tw::Input::Reset();
        world.Time().SetFixedFrameTime(0.02f);
        world.AddSystem(&input);
        std::string error;
        std::optional<tw::ContentPaths> paths =
            tw::ContentPaths::At(std::filesystem::path(TW_SOURCE_DIR) / "content", error);
        auto bank = std::make_shared<tw::AudioBank>();
        bank->Load(paths->Root() / "audio" / "bank.json");
        tw::AudioSystem::Settings audioSettings;
        audioSettings.manualDevice = true;
        audio = std::make_unique<tw::AudioSystem>(bank, audioSettings);
        world.AddSystem(audio.get());
        tw::Layers::LoadFile(paths->Root() / "physics.json");
        tw::PhysicsSettings settings;
        settings.ReadFile(paths->Root() / "physics.json");
        physics = std::make_unique<tw::PhysicsWorld>(world, settings);
        world.AddSystem(&animation);
        loading = std::make_unique<tw::SceneLoading>(
            world, *paths, tw::BuildList::Load(*paths, error).value_or(tw::BuildList()));
        if (!loading->LoadSceneNow("scenes/showcase.json", &error)) tw::Log::Error(error);
    }
    ~Showcase() {
        while (!world.Scenes().empty())
            world.UnloadScene(*world.Scenes().front());
        loading.reset();
        world.RemoveSystem(&animation);
        physics.reset();
        world.RemoveSystem(audio.get());
    }
    void Frame() {
        if (frame % 50 == 0) tw::Input::Press(tw::PointerSource::Touch, {225.0f, 400.0f});
        if (frame % 50 == 25) tw::Input::Release(tw::PointerSource::Touch, {225.0f, 400.0f});
        ++frame;
        world.Frame(0.0);
    }
};

void BM_ShowcaseFrame(benchmark::State& state) {
    Showcase s;
    for (int i = 0; i < 400; ++i)
        s.Frame();
    const uint64_t before = tw::testing::AllocationCount();
    for (auto _ : state)
        s.Frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(tw::testing::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

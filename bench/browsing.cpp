// Browsing the carousel while neighbour levels stream in and out: the carousel is swiped one level at a
// time across 20 levels, the level selector loads each nearest level with its neighbours and unloads the
// rest, and every frame of the main thread is timed. Loading is asynchronous; the frame pays only for the
// attach and the unload. Target: no frame over 4 ms. Reports the worst frame and the median.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Goals.h"
#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/LevelLoader.h"
#include "level/LevelSelector.h"
#include "level/SceneCoreFinder.h"
#include "level/SceneLoader.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace {

constexpr int Levels = 20;
constexpr int NodesPerLevel = 600;

// A level scene of nested nodes with transforms, about the size of a real level's hierarchy.
std::string LevelText(int level) {
    std::string text = "{ \"nodes\": [";
    for (int i = 0; i < NodesPerLevel / 6; ++i) {
        if (i) text += ",";
        text += "{ \"id\": \"n" + std::to_string(i) + "\", \"name\": \"Part" + std::to_string(level) +
                "\", \"position\": [" + std::to_string(i) + ", 0, 0], \"children\": [";
        for (int c = 0; c < 5; ++c) {
            if (c) text += ",";
            text += "{ \"name\": \"Piece\", \"position\": [0, " + std::to_string(c) + ", 0] }";
        }
        text += "] }";
    }
    return text + "] }";
}

void Browse(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tw_bench_browse_" + std::to_string(::getpid())) / "content";
    std::vector<std::string> scenes = {"scenes/core.json", "scenes/capture.json", "scenes/tutorial.json"};
    for (int i = 0; i < Levels; ++i)
        scenes.push_back("scenes/level" + std::to_string(i) + ".json");
    std::filesystem::create_directories(root / "scenes");
    for (size_t i = 0; i < scenes.size(); ++i)
        std::ofstream(root / scenes[i])
            << (i < 3 ? std::string("{ \"nodes\": [] }") : LevelText(static_cast<int>(i)));
    std::string error;
    auto paths = tw::ContentPaths::At(root, error);
    if (!paths) {
        state.SkipWithError(error.c_str());
        return;
    }

    GameStats::BuildLevelCount = Levels;
    std::vector<double> frameMs;
    for (auto _ : state) {
        tw::World world;
        world.Time().SetFixedFrameTime(1.0f / 60.0f);
        tw::SceneLoading loading(world, *paths, tw::BuildList(scenes));

        auto scene = std::make_unique<tw::Scene>("core", 0);
        tw::Node* node = scene->CreateRoot("Core");
        auto* hub = node->AddComponent<GameCore>();
        auto* driver = node->AddComponent<CoreFunctionCaller>();
        auto* states = node->AddComponent<StateController>();
        auto* finder = node->AddComponent<SceneCoreFinder>();
        auto* loader = node->AddComponent<LevelLoader>();
        auto* sceneLoader = node->AddComponent<SceneLoader>();
        auto* scroller = node->AddComponent<Scroller>();
        auto* focus = node->AddComponent<FocusOnLevel>();
        auto* selector = node->AddComponent<LevelSelector>();
        auto* stats = node->AddComponent<GameStats>();
        auto* camera = node->CreateChild("MainCamera")->AddComponent<tw::Camera>();
        scene->DeferBind(&hub->GameStats, stats);
        scene->DeferBind(&hub->MainCamera, camera);
        scene->DeferBind(&driver->GameCore, hub);
        scene->DeferBind(&hub->StateController, states);
        scene->DeferBind(&hub->SceneCoreFinder, finder);
        scene->DeferBind(&hub->LevelLoader, loader);
        scene->DeferBind(&hub->Scroller, scroller);
        scene->DeferBind(&finder->LevelLoader, loader);
        scene->DeferBind(&finder->Scroller, scroller);
        scene->DeferBind(&loader->SceneLoader, sceneLoader);
        scene->DeferBind(&selector->StateController, states);
        scene->DeferBind(&selector->FocusOnLevel, focus);
        scene->DeferBind(&selector->Scroller, scroller);
        scene->DeferBind(&selector->LevelLoader, loader);
        world.AttachScene(std::move(scene));
        driver->OnBootLoaded(nullptr);
        driver->PlayedLogoAnim();
        states->GoToLevels();
        loader->LoadLevel(0, true);

        // One flick to the left every 30 frames, the needle gliding in between.
        auto at = [](float x, float dx) {
            tw::UiPointerEvent e;
            e.position = {x, 960.0f};
            e.delta = {dx, 0.0f};
            return e;
        };
        // Paced at 60 frames a second as on a display, so the loader's worker has the time it has in play.
        auto deadline = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 30 * Levels + 60; ++frame) {
            deadline += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(deadline);
            if (frame % 30 == 15 && scroller->TargetGroove() < Levels - 1) {
                scroller->OnPointerDown(at(800.0f, 0.0f));
                scroller->OnDrag(at(500.0f, -300.0f));
                scroller->OnPointerUp(at(500.0f, 0.0f));
            }
            const auto start = std::chrono::steady_clock::now();
            world.Frame(0.0);
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["loaded_levels_at_end"] = static_cast<double>(sceneLoader->_loadedScenes.size());
        state.counters["target_at_end"] = scroller->TargetGroove();
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["worst_frame_ms"] = frameMs.back();
    state.counters["median_frame_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_frame_ms"] = frameMs[frameMs.size() * 99 / 100];
    std::error_code ec;
    std::filesystem::remove_all(root.parent_path(), ec);
}
BENCHMARK(Browse)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(argc, argv, {{"Browse", "browsing: worst main-thread frame", 4, "ms", "worst_frame_ms"}});
}

// Attaching real content to the running game: each shipped level, and a scene of 2,000-odd nodes made
// of the contraption prefabs, loaded by the game's loader into the booted core scene while the whole
// loop runs (physics, audio on its manual device, animation, UI, and drawing through the offscreen video
// driver at 450x800). The worker's build is waited for off the clock; what is timed is each frame of the
// main thread from the one that attaches the scene, through those that wake it, to the ones after it is
// ready, which pay for what the attach left for later (Start, uploads, bodies). The measure is the worst
// of those frames above the game's steady frame: the larger of the steady frames before the load and
// after it (with the scene in place, drawing it costs every frame; that is not the attach's cost, and the
// benchmark's scenes land in the middle of the view, where the game's neighbours never stand). The
// worst frame above the steady frame before the load is reported beside it, and so is the measure's
// floor on this machine: the worst of as many frames with no load at all, above the steady frame.
// Goal: at most 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Goals.h"
#include "OffscreenGame.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFramesAfter = 8;       // frames timed after the load is done
constexpr int kMostWakeFrames = 600;  // a load that is not done by then is reported as failed
constexpr int kRepeats = 3;           // loads of each scene; the medians of their costs count
constexpr size_t kPrefabSceneNodes = 2000;

// The contraption prefabs, as the showcase places them.
const char* const kPrefabs[] = {"plunger",   "flipper",      "slider", "pusher_pad",    "wave_bridge",
                                "pulse_pad", "rotating_arm", "magnet", "teleport_pair", "kill_zone"};

std::string PrefabScene(int instances) {
    std::string text = "{ \"nodes\": [\n";
    for (int i = 0; i < instances; ++i) {
        const int column = i % 12, row = i / 12;
        text += std::string(i ? ",\n" : "") + "{ \"prefab\": \"prefabs/" + kPrefabs[i % std::size(kPrefabs)] +
                ".json\", \"id\": \"p" + std::to_string(i) + "\", \"position\": [" +
                std::to_string(column * 0.6 - 3.3) + ", " + std::to_string(row * 0.6) + ", 0] }";
    }
    return text + "\n] }\n";
}

// A copy of the repository's content folder (links are refused as leading out of it), plus
// scenes/prefab_field.json.
class BenchContent {
public:
    BenchContent()
        : root_(fs::temp_directory_path() / ("tw_bench_level_attach_" + std::to_string(getpid()))) {
        fs::copy(fs::path(TW_SOURCE_DIR) / "content", root_, fs::copy_options::recursive);
    }
    ~BenchContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& Root() const { return root_; }
    void WritePrefabScene(int instances) const {
        std::ofstream(root_ / "scenes" / "prefab_field.json") << PrefabScene(instances);
    }

private:
    fs::path root_;
};

// What one scene's loads cost, medians over kRepeats loads.
struct LoadCost {
    double wallMs = 0;  // the worst frame from the attach on, above the steady frame
    double cpuMs = 0;   // the same in the main thread's CPU time
    double overBeforeMs = 0, overBeforeCpuMs = 0;  // the same above the steady frame before the load
    int frames = 0;     // frames from the attach until the load is done
    size_t nodes = 0;
};

// Loads into the booted game, timed frame by frame.
class Loads {
public:
    explicit Loads(const BenchContent& content) : game_(Options(content), 450, 800) {
        if (!game_.Ok()) return;
        game_.Rig().Frames(600);  // the logo, the boot, the carousel with its first levels
        // For a side-by-side comparison with scenes woken in one frame, as before they woke gradually.
        if (std::getenv("TW_BENCH_WAKE_AT_ONCE"))
            game_.GetWorld().SetWakeBudget({std::numeric_limits<double>::infinity(), SIZE_MAX});
    }
    bool Ok() const { return game_.Ok(); }

    LoadCost Median(const std::string& path) {
        std::vector<LoadCost> runs;
        for (int r = 0; r < kRepeats; ++r)
            runs.push_back(Once(path));
        LoadCost median = runs.front();
        auto middle = [&](auto field) {
            std::sort(runs.begin(), runs.end(),
                      [&](const LoadCost& a, const LoadCost& b) { return a.*field < b.*field; });
            return runs[runs.size() / 2].*field;
        };
        median.wallMs = middle(&LoadCost::wallMs);
        median.cpuMs = middle(&LoadCost::cpuMs);
        median.overBeforeMs = middle(&LoadCost::overBeforeMs);
        median.overBeforeCpuMs = middle(&LoadCost::overBeforeCpuMs);
        median.frames = middle(&LoadCost::frames);
        return median;
    }

    // The worst of `frames` frames without a load above the steady frame (wall, CPU): what the measure
    // shows when there is nothing to attach. Medians over kRepeats.
    std::pair<double, double> Floor(int frames) {
        std::vector<double> wall, cpu;
        for (int r = 0; r < kRepeats; ++r) {
            const auto [steadyWall, steadyCpu] = SteadyFrame();
            double worstWall = 0, worstCpu = 0;
            for (int f = 0; f < frames; ++f) {
                worstWall = std::max(worstWall, game_.FrameMs());
                worstCpu = std::max(worstCpu, game_.LastFrameCpuMs());
            }
            wall.push_back(worstWall - steadyWall);
            cpu.push_back(worstCpu - steadyCpu);
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
    }

private:
    static ::Options Options(const BenchContent& content) {
        ::Options o;
        o.contentDir = content.Root().string();
        return o;
    }
    // The median frame, in wall and CPU time.
    std::pair<double, double> SteadyFrame() {
        std::vector<double> wall, cpu;
        for (int i = 0; i < 31; ++i) {
            wall.push_back(game_.FrameMs());
            cpu.push_back(game_.LastFrameCpuMs());
        }
        std::nth_element(wall.begin(), wall.begin() + 15, wall.end());
        std::nth_element(cpu.begin(), cpu.begin() + 15, cpu.end());
        return {wall[15], cpu[15]};
    }
    LoadCost Once(const std::string& path) {
        tw::SceneLoading& loading = game_.Rig().Runtime().Loading();
        const auto [steadyWall, steadyCpu] = SteadyFrame();
        auto op = loading.LoadSceneAsync(path);
        loading.WaitUntilBuilt();
        LoadCost cost;
        double worstWall = 0, worstCpu = 0;
        auto timed = [&] {
            worstWall = std::max(worstWall, game_.FrameMs());
            worstCpu = std::max(worstCpu, game_.LastFrameCpuMs());
        };
        for (cost.frames = 0; !op->IsDone() && cost.frames < kMostWakeFrames; ++cost.frames)
            timed();
        for (int f = 0; f < kFramesAfter; ++f)
            timed();
        if (!op->Succeeded()) {
            tw::Log::Error(path + " did not attach");
            return {-1, -1, -1, -1, cost.frames, 0};
        }
        const auto [loadedWall, loadedCpu] = SteadyFrame();
        cost.nodes = op->GetScene()->NodeCount();
        game_.GetWorld().UnloadScene(*op->GetScene());
        game_.Rig().Frames(10);
        cost.wallMs = worstWall - std::max(steadyWall, loadedWall);
        cost.cpuMs = worstCpu - std::max(steadyCpu, loadedCpu);
        cost.overBeforeMs = worstWall - steadyWall;
        cost.overBeforeCpuMs = worstCpu - steadyCpu;
        return cost;
    }

    tw::bench::OffscreenGame game_;
};

const BenchContent& Content() {
    static BenchContent content;
    return content;
}

void BM_ShippedLevelAttach(benchmark::State& state) {
    for (auto _ : state) {
        Loads game(Content());
        if (!game.Ok()) {
            state.SkipWithError("the game does not boot");
            return;
        }
        const tw::BuildList& builds = tw::SceneLoading::Current()->Builds();
        double worst = 0, worstCpu = 0, worstOverBefore = 0, worstCpuOverBefore = 0;
        size_t totalNodes = 0;
        int mostFrames = 0;
        for (int index = 3; index < builds.Count(); ++index) {
            const std::string path(builds.PathOf(index));
            const LoadCost cost = game.Median(path);
            totalNodes += cost.nodes;
            worst = std::max(worst, cost.wallMs);
            worstCpu = std::max(worstCpu, cost.cpuMs);
            worstOverBefore = std::max(worstOverBefore, cost.overBeforeMs);
            worstCpuOverBefore = std::max(worstCpuOverBefore, cost.overBeforeCpuMs);
            mostFrames = std::max(mostFrames, cost.frames);
            state.counters[fs::path(path).stem().string() + "_ms"] = cost.wallMs;
        }
        const auto [floorWall, floorCpu] = game.Floor(mostFrames + kFramesAfter);
        state.counters["floor_ms"] = floorWall;
        state.counters["floor_cpu_ms"] = floorCpu;
        state.counters["worst_ms"] = worst;
        state.counters["worst_cpu_ms"] = worstCpu;
        state.counters["worst_over_before_ms"] = worstOverBefore;
        state.counters["worst_cpu_over_before_ms"] = worstCpuOverBefore;
        state.counters["nodes"] = static_cast<double>(totalNodes);
        state.counters["frames_to_ready"] = mostFrames;
    }
}

void BM_PrefabSceneAttach(benchmark::State& state) {
    for (auto _ : state) {
        Loads game(Content());
        if (!game.Ok()) {
            state.SkipWithError("the game does not boot");
            return;
        }
        // Enough prefab instances for the node count, found by building a first guess (with the game's
        // layer names known).
        int instances = 100;
        Content().WritePrefabScene(instances);
        tw::SceneBuild build =
            tw::SceneBuilder::Build(tw::SceneLoading::Current()->Paths(), "scenes/prefab_field.json", -1);
        if (!build.scene) {
            state.SkipWithError(build.error.c_str());
            return;
        }
        const size_t per100 = build.scene->NodeCount();
        instances = static_cast<int>((kPrefabSceneNodes * 100 + per100 - 1) / per100);
        Content().WritePrefabScene(instances);

        const LoadCost cost = game.Median("scenes/prefab_field.json");
        const auto [floorWall, floorCpu] = game.Floor(cost.frames + kFramesAfter);
        state.counters["floor_ms"] = floorWall;
        state.counters["floor_cpu_ms"] = floorCpu;
        state.counters["worst_ms"] = cost.wallMs;
        state.counters["worst_cpu_ms"] = cost.cpuMs;
        state.counters["worst_over_before_ms"] = cost.overBeforeMs;
        state.counters["worst_cpu_over_before_ms"] = cost.overBeforeCpuMs;
        state.counters["nodes"] = static_cast<double>(cost.nodes);
        state.counters["frames_to_ready"] = cost.frames;
        state.counters["instances"] = instances;
    }
}

}  // namespace

BENCHMARK(BM_ShippedLevelAttach)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefabSceneAttach)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    tw::Log::SetConsole(true);
    return tw::bench::RunWithGoals(
        argc, argv,
        {{"BM_ShippedLevelAttach", "level attach: worst frame over steady (shipped levels)", 1, "ms",
          "worst_ms"},
         {"BM_PrefabSceneAttach", "level attach: worst frame over steady (2,000 prefab nodes)", 1, "ms",
          "worst_ms"},
         {"BM_ShippedLevelAttach", "level attach: worst main-thread CPU over steady (shipped levels)", 1,
          "ms", "worst_cpu_ms"},
         {"BM_PrefabSceneAttach", "level attach: worst main-thread CPU over steady (2,000 nodes)", 1, "ms",
          "worst_cpu_ms"}});
}

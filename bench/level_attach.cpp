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

// A frame's cost on three clocks: wall time, the main thread's CPU time, and that CPU time apart from
// drawing (the game's own work, where attaching happens; drawing what is attached is the renderer's).
struct Clocks {
    double wall = 0, cpu = 0, game = 0;

    static Clocks Max(const Clocks& a, const Clocks& b) {
        return {std::max(a.wall, b.wall), std::max(a.cpu, b.cpu), std::max(a.game, b.game)};
    }
    Clocks operator-(const Clocks& o) const { return {wall - o.wall, cpu - o.cpu, game - o.game}; }
};

// Each clock's median of `samples`, taken apart.
Clocks Medians(std::vector<Clocks> samples) {
    Clocks m;
    for (double Clocks::*clock : {&Clocks::wall, &Clocks::cpu, &Clocks::game}) {
        std::vector<double> values;
        for (const Clocks& c : samples)
            values.push_back(c.*clock);
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        m.*clock = values[values.size() / 2];
    }
    return m;
}

// What one scene's loads cost, medians over kRepeats loads.
struct LoadCost {
    Clocks worst;       // the worst frame from the attach on, above the steady frame
    Clocks overBefore;  // the same above the steady frame before the load
    int frames = 0;     // frames from the attach until the load is done
    size_t nodes = 0;
    bool ok = true;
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
        std::vector<Clocks> worst, overBefore;
        std::vector<int> frames;
        LoadCost median;
        for (int r = 0; r < kRepeats; ++r) {
            const LoadCost once = Once(path);
            if (!once.ok) return once;
            worst.push_back(once.worst);
            overBefore.push_back(once.overBefore);
            frames.push_back(once.frames);
            median.nodes = once.nodes;
        }
        median.worst = Medians(worst);
        median.overBefore = Medians(overBefore);
        std::sort(frames.begin(), frames.end());
        median.frames = frames[frames.size() / 2];
        return median;
    }

    // The worst of `frames` frames without a load above the steady frame: what the measure shows when
    // there is nothing to attach. Medians over kRepeats.
    Clocks Floor(int frames) {
        std::vector<Clocks> runs;
        for (int r = 0; r < kRepeats; ++r) {
            const Clocks steady = SteadyFrame();
            Clocks worst;
            for (int f = 0; f < frames; ++f)
                worst = Clocks::Max(worst, Frame());
            runs.push_back(worst - steady);
        }
        return Medians(runs);
    }

private:
    static ::Options Options(const BenchContent& content) {
        ::Options o;
        o.contentDir = content.Root().string();
        return o;
    }
    Clocks Frame() {
        Clocks c;
        c.wall = game_.FrameMs();
        c.cpu = game_.LastFrameCpuMs();
        c.game = c.cpu - game_.LastDrawCpuMs();
        return c;
    }
    Clocks SteadyFrame() {
        std::vector<Clocks> frames;
        for (int i = 0; i < 31; ++i)
            frames.push_back(Frame());
        return Medians(frames);
    }
    LoadCost Once(const std::string& path) {
        tw::SceneLoading& loading = game_.Rig().Runtime().Loading();
        const Clocks before = SteadyFrame();
        auto op = loading.LoadSceneAsync(path);
        loading.WaitUntilBuilt();
        LoadCost cost;
        Clocks worst;
        for (cost.frames = 0; !op->IsDone() && cost.frames < kMostWakeFrames; ++cost.frames)
            worst = Clocks::Max(worst, Frame());
        for (int f = 0; f < kFramesAfter; ++f)
            worst = Clocks::Max(worst, Frame());
        if (!op->Succeeded()) {
            tw::Log::Error(path + " did not attach");
            cost.ok = false;
            return cost;
        }
        const Clocks loaded = SteadyFrame();
        cost.nodes = op->GetScene()->NodeCount();
        game_.GetWorld().UnloadScene(*op->GetScene());
        game_.Rig().Frames(10);
        cost.worst = worst - Clocks::Max(before, loaded);
        cost.overBefore = worst - before;
        return cost;
    }

    tw::bench::OffscreenGame game_;
};

const BenchContent& Content() {
    static BenchContent content;
    return content;
}

void Report(benchmark::State& state, const Clocks& worst, const Clocks& overBefore, const Clocks& floor) {
    for (auto [clocks, suffix] :
         {std::pair{&worst, ""}, std::pair{&overBefore, "_over_before"}, std::pair{&floor, "_floor"}}) {
        state.counters[std::string("worst_ms") + suffix] = clocks->wall;
        state.counters[std::string("worst_cpu_ms") + suffix] = clocks->cpu;
        state.counters[std::string("worst_game_cpu_ms") + suffix] = clocks->game;
    }
}

void BM_ShippedLevelAttach(benchmark::State& state) {
    for (auto _ : state) {
        Loads game(Content());
        if (!game.Ok()) {
            state.SkipWithError("the game does not boot");
            return;
        }
        const tw::BuildList& builds = tw::SceneLoading::Current()->Builds();
        Clocks worst, overBefore, floor;
        size_t totalNodes = 0;
        int mostFrames = 0;
        for (int index = 3; index < builds.Count(); ++index) {
            const std::string path(builds.PathOf(index));
            const LoadCost cost = game.Median(path);
            if (!cost.ok) {
                state.SkipWithError((path + " did not attach").c_str());
                return;
            }
            totalNodes += cost.nodes;
            worst = Clocks::Max(worst, cost.worst);
            overBefore = Clocks::Max(overBefore, cost.overBefore);
            mostFrames = std::max(mostFrames, cost.frames);
            // The floor taken as often as the loads, so that the worst of twelve meets the worst of twelve.
            floor = Clocks::Max(floor, game.Floor(cost.frames + kFramesAfter));
            state.counters[fs::path(path).stem().string() + "_ms"] = cost.worst.wall;
        }
        Report(state, worst, overBefore, floor);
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
        if (!cost.ok) {
            state.SkipWithError("the prefab scene did not attach");
            return;
        }
        Report(state, cost.worst, cost.overBefore, game.Floor(cost.frames + kFramesAfter));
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
          "worst_cpu_ms"},
         {"BM_ShippedLevelAttach", "level attach: same, drawing aside (shipped levels)", 1, "ms",
          "worst_game_cpu_ms"},
         {"BM_PrefabSceneAttach", "level attach: same, drawing aside (2,000 nodes)", 1, "ms",
          "worst_game_cpu_ms"}});
}

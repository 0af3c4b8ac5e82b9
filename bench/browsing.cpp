// Browsing the carousel of the shipped game: a returning player boots to the carousel, then swipes one
// level on every half second across every level and back, while the level selector loads the nearest
// levels with their neighbours and unloads the rest. The whole loop runs as in a window (physics, audio
// on its manual device, animation, UI, and drawing through SDL's offscreen video driver at 450x800),
// paced at 60 frames a second so the loader's worker has the time it has in play, and every frame of
// the main thread is timed. Target: no frame over 4 ms. Reports the worst frame, the 99th percentile and
// the median, in wall time and in the main thread's own CPU time (on a loaded machine the wall time also
// holds waits for the renderer's threads and for a core), and the same of the main thread's CPU time
// apart from drawing (the game's own work) and of its drawing alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Goals.h"
#include "OffscreenGame.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"

namespace {

constexpr int kWidth = 450, kHeight = 800;
constexpr int kFramesPerSwipe = 30;

void Pointer(tw::InputEvent::Kind kind, glm::vec2 at) {
    tw::InputEvent e;
    e.kind = kind;
    e.source = tw::PointerSource::Mouse;
    e.position = at;
    tw::Input::Enqueue(e);
}

void Browse(benchmark::State& state) {
    std::vector<double> frameMs, cpuMs, gameMs, drawMs;
    for (auto _ : state) {
        tw::bench::OffscreenGame game(::Options(), kWidth, kHeight);
        if (!game.Ok()) {
            state.SkipWithError("the game does not boot");
            return;
        }
        const GameCore* hub = game.GetWorld().FindObjectOfType<GameCore>(true);
        Scroller* carousel = hub ? hub->Scroller.Get() : nullptr;
        if (!carousel) {
            state.SkipWithError("no carousel");
            return;
        }
        const int levels = static_cast<int>(GameStats::BuildLevelCount);
        // The logo, the sign-in, the save's load and the first levels: a few seconds of game time.
        for (int i = 0; i < 600 && hub->StateController->CurrentState != hub->StateController->LevelsState;
             ++i)
            game.Rig().Frames(1);
        game.Rig().Frames(120);

        // Swipes to the last level, then back to the first: a flick drawn over six frames.
        const glm::vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
        const int swipes = 2 * (levels - 1);
        auto deadline = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFramesPerSwipe * swipes + 60; ++frame) {
            deadline += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(deadline);
            const int swipe = frame / kFramesPerSwipe, step = frame % kFramesPerSwipe;
            if (swipe < swipes && step < 7) {
                const float direction = swipe < levels - 1 ? -1.0f : 1.0f;
                const glm::vec2 at = centre + glm::vec2(direction * 30.0f * static_cast<float>(step), 0.0f);
                Pointer(step == 0   ? tw::InputEvent::Kind::PointerDown
                        : step == 6 ? tw::InputEvent::Kind::PointerUp
                                    : tw::InputEvent::Kind::PointerMove,
                        at);
            }
            frameMs.push_back(game.FrameMs());
            cpuMs.push_back(game.LastFrameCpuMs());
            drawMs.push_back(game.LastDrawCpuMs());
            gameMs.push_back(cpuMs.back() - drawMs.back());
            if (frame == kFramesPerSwipe * (levels - 1))
                state.counters["target_at_far_end"] = carousel->TargetGroove();
        }
        state.counters["target_at_end"] = carousel->TargetGroove();
    }
    GameStats::BuildLevelCount = 0;
    for (auto [times, name] : {std::pair{&frameMs, "frame"}, std::pair{&cpuMs, "cpu"},
                               std::pair{&gameMs, "game_cpu"}, std::pair{&drawMs, "draw_cpu"}}) {
        std::sort(times->begin(), times->end());
        state.counters[std::string("worst_") + name + "_ms"] = times->back();
        state.counters[std::string("median_") + name + "_ms"] = (*times)[times->size() / 2];
        state.counters[std::string("p99_") + name + "_ms"] = (*times)[times->size() * 99 / 100];
    }
}
BENCHMARK(Browse)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    tw::Log::SetConsole(true);
    return tw::bench::RunWithGoals(
        argc, argv,
        {{"Browse", "browsing: worst main-thread frame", 4, "ms", "worst_frame_ms"},
         {"Browse", "browsing: worst main-thread CPU frame", 4, "ms", "worst_cpu_ms"},
         {"Browse", "browsing: same, drawing aside (the game's own)", 4, "ms", "worst_game_cpu_ms"}});
}

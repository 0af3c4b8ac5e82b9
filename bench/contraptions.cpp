// One frame of the showcase level (content/scenes/showcase.json: one of every contraption prefab, the
// ball with its sounds and roll sensor), headless: the level's fixed-step and frame fan-out, one physics
// step, the animators, and the sound engine mixing on its manual device. The finger presses and lifts
// every half second, so the plunger charges and fires, the flipper flips, the slider and wave bridge run.
#include <benchmark/benchmark.h>

#include "Goals.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "support/GameRig.h"
#include "support/alloc/AllocationCounter.h"

namespace {

struct Showcase {
    tw::test::GameRig rig;
    int frame = 0;

    Showcase() : rig(tw::test::GameRig::Solo("scenes/showcase.json"), 0.02f) {
        tw::Screen::Set(450, 800, 167.0f);
        if (!rig.Ok()) tw::Log::Error("scenes/showcase.json does not open");
    }
    void Frame() {
        if (frame % 50 == 0) tw::Input::Press(tw::PointerSource::Touch, {225.0f, 400.0f});
        if (frame % 50 == 25) tw::Input::Release(tw::PointerSource::Touch, {225.0f, 400.0f});
        ++frame;
        rig.Frames(1);
    }
};

void BM_ShowcaseFrame(benchmark::State& state) {
    Showcase s;
    for (int i = 0; i < 400; ++i)
        s.Frame();
    const uint64_t before = tw::test::AllocationCount();
    for (auto _ : state)
        s.Frame();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(tw::test::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(
        argc, argv, {{"BM_ShowcaseFrame", "showcase frame: heap allocations", 0, "allocs", "allocs/frame"}});
}

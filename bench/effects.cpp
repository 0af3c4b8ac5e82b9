// The effects of a level in flight, many times over: bursts repeating (each with 24 pieces flying,
// falling and changing colour) and trails behind nodes that move every frame. Reports nanoseconds per
// live piece and per trail per frame, and heap allocations per steady-state frame (goal: 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Goals.h"
#include "platform/effects/Burst.h"
#include "platform/effects/Trail.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/LineRenderer.h"
#include "support/alloc/AllocationCounter.h"

namespace {

// Fills one level with repeating bursts and moving trails and measures the cost of stepping them.
// Stage sets up the nodes and runs the warm-up frames in its constructor, keeping pointers to the
// bursts for counting pieces and to the movers for repositioning. BM_Effects first counts
// allocations over a fixed batch of frames, then times further frames on the same stage.
struct Stage {
    Stage(int bursts, int trails) {
        world.Time().SetFixedFrameTime(1.0f / 60.0f);
        tw::Scene& scene = world.CreateScene("bench");
        tw::Node* level = scene.CreateRoot("Level");
        for (int i = 0; i < bursts; ++i) {
            auto* b = level->CreateChild("Burst")->AddComponent<tw::Burst>();
            b->Count = 24;
            // Equal to RepeatEvery below, so a new set of pieces is due as the last one's time
            // runs out: 40 bursts of 24 make 960 pieces at a time.
            b->Lifetime = 0.5f;
            b->Gravity = 2.0f;
            b->Drag = 2.0f;
            b->Colors = {tw::Color::Red, tw::Color::Blue};
            b->Tumble = true;
            b->Spin = 360.0f;
            b->RepeatEvery = 0.5f;  // always in flight
            b->Seed = i + 1;
            all.push_back(b);
        }
        for (int i = 0; i < trails; ++i) {
            tw::Node* n = level->CreateChild("Mover");
            n->AddComponent<tw::LineRenderer>();
            n->AddComponent<tw::Trail>();
            movers.push_back(n);
        }
        for (int i = 0; i < 120; ++i)
            Frame();  // past first uses
    }
    void Frame() {
        // Time comes from the frame count at the same 60 per second as the world's fixed step, so
        // the paths repeat from run to run. The nodes move before the world's frame, which then
        // sees their new places; adding `i` shifts each mover's sideways swing.
        const float t = static_cast<float>(frame++) / 60.0f;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetPosition(
                {0.3f * std::sin(3.0f * t + static_cast<float>(i)), 0.3f * std::cos(2.0f * t), 0});
        world.Frame(0.0);
    }
    int LivePieces() const {
        int n = 0;
        for (const tw::Burst* b : all)
            n += b->LivePieces();
        return n;
    }

    tw::World world;
    std::vector<tw::Burst*> all;
    std::vector<tw::Node*> movers;
    int frame = 0;
};

void BM_Effects(benchmark::State& state) {
    tw::Log::SetConsole(false);
    Stage stage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    constexpr int kCountedFrames = 600;
    const tw::test::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i)
        stage.Frame();
    const auto allocated = static_cast<double>(allocations.Count());
    // A single sample taken between the counted and the timed frames, not an average over either.
    const int pieces = stage.LivePieces();
    for (auto _ : state)
        stage.Frame();
    state.counters["live_pieces"] = pieces;
    state.counters["allocs_per_frame"] = allocated / kCountedFrames;
}
BENCHMARK(BM_Effects)->ArgNames({"bursts", "trails"})->Args({4, 1})->Args({40, 10});

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(argc, argv,
                                   {{"BM_Effects/bursts:40/trails:10", "effects: heap allocations per frame",
                                     0, "allocs", "allocs_per_frame"}});
}

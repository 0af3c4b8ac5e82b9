// The cost of the shared moving parts every frame leans on: resuming timed sequences, raising events and
// evaluating ease curves and gradients. Reports nanoseconds per item and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "Goals.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Gradient.h"
#include "platform/event/Event.h"
#include "platform/scene/World.h"
#include "support/alloc/AllocationCounter.h"

namespace {

// The target for both benchmarks: it owns the sequences in one and handles the event in the other,
// where the sum gives each call something to do.
class Host : public tw::Component {
public:
    void OnTick(int v) { sum += v; }
    int sum = 0;
};

// It waits before it counts, so a turn is a resume and not the start. It never ends, and it writes
// through the reference at each resume, so the counter must still exist whenever a frame runs.
tw::Routine EveryFrame(int& turns) {
    for (;;) {
        co_await tw::NextFrame{};
        ++turns;
    }
}

// A child that lives for one wait and then ends.
tw::Routine Pulse(int& turns) {
    co_await tw::NextFrame{};
    ++turns;
}

// Every turn awaits a new Pulse, so a routine is created and finished again and again; this is the
// case the allocation goal in main is set on.
tw::Routine ChildEveryFrame(int& turns) {
    for (;;)
        co_await Pulse(turns);
}

// `range(0)` sequences, each resumed once per frame; with range(1) = 1 each turn also starts a child.
void BM_SequencesResumedPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    tw::World world;
    world.Time().SetFixedFrameTime(1.0f / 60.0f);
    Host* host = world.CreateScene("s").CreateRoot("host")->AddComponent<Host>();
    int turns = 0;
    for (int i = 0; i < count; ++i)
        host->StartCoroutine(state.range(1) ? ChildEveryFrame(turns) : EveryFrame(turns));
    // A few frames first, so that what the start of the sequences allocates is not counted below.
    for (int i = 0; i < 3; ++i)
        world.Frame(0.0);
    // Counted over a run of its own, so that the benchmark library's own bookkeeping is left out.
    constexpr int kCountedFrames = 600;
    const tw::test::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i)
        world.Frame(0.0);
    // Divided as a double, so that a rare allocation still shows: 30 in 600 frames give 0.05, not
    // 0.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / kCountedFrames;
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame(0.0);
        ++frames;
    }
    benchmark::DoNotOptimize(turns);
    // Inverted rate: time divided by items. 1,000 frames of 1,000 sequences in 0.02 s give 20 ns
    // each.
    state.counters["ns_per_sequence"] = benchmark::Counter(
        static_cast<double>(frames * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The arguments become part of the run's name, and main's goal looks for /1000/1; change them
// together.
BENCHMARK(BM_SequencesResumedPerFrame)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    tw::World world;
    tw::Node* node = world.CreateScene("s").CreateRoot("n");
    tw::Event<int> event;
    std::vector<Host*> hosts;
    for (int i = 0; i < count; ++i) {
        hosts.push_back(node->AddComponent<Host>());
        event.Subscribe(hosts.back(), &Host::OnTick);
    }
    // One raise before counting keeps any work done only the first time out of the figure.
    event.Raise(1);
    constexpr int kCountedRaises = 1000;
    const tw::test::AllocationScope allocations;
    for (int i = 0; i < kCountedRaises; ++i)
        event.Raise(1);
    state.counters["allocs_per_raise"] = static_cast<double>(allocations.Count()) / kCountedRaises;
    int64_t raises = 0;
    for (auto _ : state) {
        event.Raise(1);
        ++raises;
    }
    state.counters["ns_per_handler"] = benchmark::Counter(
        static_cast<double>(raises * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventRaise)->Arg(100);

void BM_CurveEvaluate(benchmark::State& state) {
    std::vector<tw::Keyframe> keys;
    for (int i = 0; i < state.range(0); ++i)
        keys.emplace_back(static_cast<float>(i), static_cast<float>(i % 3), 0.5f, -0.5f);
    const tw::AnimationCurve curve(std::move(keys));
    // The time of the last key: 15 for 16 keys.
    const float end = static_cast<float>(state.range(0) - 1);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 0.37f;
        // One subtraction is enough because the step is smaller than end; with two keys, 1.11
        // becomes 0.11. This needs at least two keys, as end would be 0 with one.
        if (t > end) t -= end;
    }
}
BENCHMARK(BM_CurveEvaluate)->Arg(2)->Arg(16);

void BM_GradientEvaluate(benchmark::State& state) {
    std::vector<tw::GradientColorKey> colours;
    std::vector<tw::GradientAlphaKey> alphas;
    for (int i = 0; i < 8; ++i) {
        // Dividing by 7 puts the first of the eight keys at 0 and the last at exactly 1.
        const float t = static_cast<float>(i) / 7.0f;
        colours.push_back({tw::Color(t, 1.0f - t, 0.5f), t});
        alphas.push_back({1.0f - t, t});
    }
    const tw::Gradient gradient(colours, alphas);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gradient.Evaluate(t));
        t += 0.037f;
        if (t > 1.0f) t -= 1.0f;
    }
}
BENCHMARK(BM_GradientEvaluate);

}  // namespace

int main(int argc, char** argv) {
    // The last field of each goal is the key of a counter set above, so the two spellings must
    // stay the same.
    return tw::bench::RunWithGoals(
        argc, argv,
        {{"BM_SequencesResumedPerFrame/1000/1", "timed sequences: heap allocations per frame", 0, "allocs",
          "allocs_per_frame"},
         {"BM_EventRaise/100", "event raise: heap allocations", 0, "allocs", "allocs_per_raise"}});
}

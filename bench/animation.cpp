// The Animate stage: animators each playing a looping clip that keys a child's position and rotation, a
// renderer's alpha, a reflected float field, and raises an event four times a second, with a trigger
// transition into a second state now and then. Reports nanoseconds per animator per frame and heap
// allocations per steady-state frame (goal: 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Goals.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/os/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "support/alloc/AllocationCounter.h"

namespace {

// Builds a world of identical animated nodes and measures what stepping it costs. Stage makes one
// controller with two states and hands it to every animator, so the clips are shared. Its
// constructor also runs the warm-up frames; BM_Animate then counts allocations over a fixed batch
// of frames before the timed loop starts. Listener is the target the looping clip writes to and
// calls by reflected names.
class Listener : public tw::Component {
public:
    float Glow = 0.0f;
    int beats = 0;
    void Beat() { ++beats; }
    // The looping clip in Stage refers to these members by the strings given here, "Glow" in a
    // track and "Beat" in its events, so a rename has to be made in both places.
    static void Reflect(tw::TypeBuilder<Listener>& type) {
        type.Field("Glow", &Listener::Glow).Method("Beat", &Listener::Beat);
    }
};

}  // namespace

TW_REGISTER_COMPONENT(Listener)

namespace {

tw::ClipTrack Track(std::string path, tw::ClipProperty kind, tw::AnimationCurve curve,
                    std::string component = {}, std::string property = {}) {
    tw::ClipTrack t;
    t.Path = std::move(path);
    t.Kind = kind;
    t.Curve = std::move(curve);
    t.Component = std::move(component);
    t.Property = std::move(property);
    return t;
}

struct Stage {
    explicit Stage(int animators) {
        world.Time().SetFixedFrameTime(1.0f / 60.0f);
        world.AddSystem(&system);
        auto loop = std::make_shared<tw::AnimationClip>();
        loop->Loop = true;
        loop->Tracks = {
            Track("Arm", tw::ClipProperty::PositionX, tw::AnimationCurve({{0, 0}, {0.5f, 0.02f}, {1, 0}})),
            Track("Arm", tw::ClipProperty::PositionY, tw::AnimationCurve::EaseInOut(0, 0, 1, 0.01f)),
            Track("Arm", tw::ClipProperty::RotationZ, tw::AnimationCurve::Linear(0, 0, 1, 360)),
            Track("Arm", tw::ClipProperty::ComponentProperty, tw::AnimationCurve::Linear(0, 1, 1, 0),
                  "MeshRenderer", "_Color.a"),
            Track("", tw::ClipProperty::ComponentProperty, tw::AnimationCurve::Linear(0, 0, 1, 1), "Listener",
                  "Glow")};
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f})
            loop->Events.push_back({t, "Beat", nullptr});
        loop->Finish(1.0f);
        auto hop = std::make_shared<tw::AnimationClip>();
        hop->Tracks = {
            Track("Arm", tw::ClipProperty::ScaleY, tw::AnimationCurve({{0, 1}, {0.1f, 1.2f}, {0.2f, 1}}))};
        hop->Finish(0.2f);
        const int go = controller.AddParameter("go", tw::AnimatorParameterType::Trigger);
        const int spin = controller.AddState("Spin", loop);
        const int jump = controller.AddState("Hop", hop);
        tw::AnimatorTransition in;
        in.From = spin;
        in.To = jump;
        in.Conditions = {{go, tw::AnimatorConditionMode::If, 0.0f}};
        tw::AnimatorTransition out;
        out.From = jump;
        out.To = spin;
        // This transition has no conditions: the exit time alone brings an animator back to Spin,
        // without a second trigger.
        out.HasExitTime = true;
        controller.Transitions = {in, out};

        tw::Scene& scene = world.CreateScene("bench");
        for (int i = 0; i < animators; ++i) {
            tw::Node* n = scene.CreateRoot("Machine");
            n->AddComponent<Listener>();
            n->CreateChild("Arm")->AddComponent<tw::MeshRenderer>();
            auto* a = n->AddComponent<tw::Animator>();
            a->SetController(&controller);
            all.push_back(a);
        }
        for (int i = 0; i < 120; ++i)
            Frame();  // past first uses
    }
    // Takes the animators in turn, one per call: with 100 of them each is triggered every 100
    // frames, with 1000 every 1000. `all` must not be empty, since its size is the divisor.
    void Frame() {
        // A few animators are told to hop each frame, as game code would.
        all[static_cast<size_t>(frame++ % static_cast<int>(all.size()))]->SetTrigger(goId);
        world.Frame(0.0);
    }

    tw::World world;
    tw::AnimationSystem system;
    tw::AnimatorController controller;
    std::vector<tw::Animator*> all;
    int frame = 0;
    // Initialised before the constructor's body runs, which the warm-up calls to Frame() depend
    // on; hashing once also spares each frame the string.
    const int goId = tw::Animator::StringToHash("go");
};

void BM_Animate(benchmark::State& state) {
    tw::Log::SetConsole(false);
    const auto animators = static_cast<int>(state.range(0));
    Stage stage(animators);
    constexpr int kCountedFrames = 600;
    // Opened after the stage is warmed up and read before the timed loop, so neither the setup nor
    // the benchmark library's own work is counted.
    const tw::test::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i)
        stage.Frame();
    const auto allocated = static_cast<double>(allocations.Count());
    for (auto _ : state)
        stage.Frame();
    // kIsRate divides by the elapsed time and kInvert flips the result into seconds per animator
    // per frame: 1000 iterations with 100 animators in 0.05 s give 2,000,000 a second, hence 5e-7
    // s, or 500 ns.
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * animators,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = allocated / kCountedFrames;
}
BENCHMARK(BM_Animate)->ArgName("animators")->Arg(100)->Arg(1000);

}  // namespace

// The goal's name must match the run's, as ArgName and Arg spell it, or no verdict is printed.
// With a limit of 0, one allocation in the 600 counted frames (0.00167 per frame) already misses.
int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(argc, argv,
                                   {{"BM_Animate/animators:1000", "animation: heap allocations per frame", 0,
                                     "allocs", "allocs_per_frame"}});
}

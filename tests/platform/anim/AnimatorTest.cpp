/*
 * Runs an Animator inside a real World on a fixed clock and checks which events fire, in what
 * order and in which frame, how states change, and what pose the clips write. Events call methods
 * on EventProbe, which appends "name@frame" to the shared list g_heard; the tests compare that
 * list with an expected one. A test fills the controller with states, parameters and transitions
 * first, then attaches it with Use, then steps time with Frames. g_heard outlives a single test,
 * so it has to be cleared before each run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatedProperties.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

using namespace tw;

namespace {

// What the probes heard: "name@frame", and the animator's state time at the call.
std::vector<std::string> g_heard;

// Receives animation events; the actions let a handler misbehave on purpose.
class EventProbe : public Component {
public:
    float Brightness = 0.0f;  // keyed through reflection
    int Steps = 0;
    bool Lit = false;
    glm::vec4 Tone{1.0f};  // a colour field: keyed channel by channel
    // Runs after the event is recorded and may disable, retarget or destroy the animator that is
    // sending it.
    std::function<void(const std::string&)> OnEvent;

    // The three receivers differ in signature, text, nothing and a whole number, so that the
    // passing of event arguments is covered as well as the call.
    void Mark(std::string what) { Heard(what); }
    void Ping() { Heard("ping"); }
    void Count(int n) { Heard(Format("count{0}", n)); }

    static void Reflect(TypeBuilder<EventProbe>& type) {
        type.Field("Brightness", &EventProbe::Brightness)
            .Field("Steps", &EventProbe::Steps)
            .Field("Lit", &EventProbe::Lit)
            .Field("Tone", &EventProbe::Tone)
            .Method("Mark", &EventProbe::Mark)
            .Method("Ping", &EventProbe::Ping)
            .Method("Count", &EventProbe::Count);
    }

private:
    // Records first and calls OnEvent last, so the event is in the list whatever the handler does,
    // and no member is touched after the handler returns. Without a world the frame is written as
    // 0.
    void Heard(const std::string& what) {
        const World* world = GetWorld();
        g_heard.push_back(Format("{0}@{1}", what, world ? world->Time().FrameCount() : 0));
        if (OnEvent) OnEvent(what);
    }
};

// Publishes a colour the way a renderer does.
class Tint : public Component, public AnimatedProperties {
public:
    float Rgba[4] = {1, 1, 1, 1};
    // Returns the channel number as the handle, or -1 for a name it does not publish: "_Color.a"
    // gives 3, and "_Color" without a channel or another colour's name gives -1.
    int FindAnimatedProperty(std::string_view name) const override {
        std::string_view color;
        int channel = 0;
        return SplitColorChannel(name, color, channel) && color == "_Color" ? channel : -1;
    }
    // The handle indexes Rgba directly, so it must be one that FindAnimatedProperty returned, 0 to
    // 3, and never its -1.
    void SetAnimatedProperty(int handle, float value) override { Rgba[handle] = value; }
    static void Reflect(TypeBuilder<Tint>&) {}
};

}  // namespace

TW_REGISTER_COMPONENT(EventProbe)
TW_REGISTER_COMPONENT(Tint)

namespace {

// An event for EventProbe::Mark, with the text to be heard as its argument.
ClipEvent Ev(float time, std::string what) {
    return ClipEvent{time, "Mark", std::move(what)};
}

// Finish comes last, once the events and tracks are in place. Callers may list events in any
// order: the first test passes 0.3 before 0.1 and still hears them by time.
std::shared_ptr<AnimationClip> MakeClip(float length, bool loop, std::vector<ClipEvent> events,
                                        std::vector<ClipTrack> tracks = {}) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SourcePath = "test clip";
    clip->Loop = loop;
    clip->Events = std::move(events);
    clip->Tracks = std::move(tracks);
    clip->Finish(length);
    return clip;
}

// Component and property stay empty for a track on the node itself. An empty path means the
// animator's own node, and "Hand" its child.
ClipTrack Track(std::string path, ClipProperty kind, AnimationCurve curve, std::string component = {},
                std::string property = {}) {
    ClipTrack t;
    t.Path = std::move(path);
    t.Kind = kind;
    t.Curve = std::move(curve);
    t.Component = std::move(component);
    t.Property = std::move(property);
    return t;
}

// A transition that waits for a point in the state's playback; with conditions, both the time and
// the conditions must agree. HasExitTime has to be set as well as ExitTime.
AnimatorTransition Exit(int from, int to, float exitTime, std::vector<AnimatorCondition> conditions = {}) {
    AnimatorTransition t;
    t.From = from;
    t.To = to;
    t.HasExitTime = true;
    t.ExitTime = exitTime;
    t.Conditions = std::move(conditions);
    return t;
}

// A transition with no exit time, free to fire in any frame in which all its conditions hold.
AnimatorTransition When(int from, int to, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.From = from;
    t.To = to;
    t.Conditions = std::move(conditions);
    return t;
}

// A world on the virtual clock with the animation system, and one animated node with a child "Hand".
class AnimatorTest : public ::testing::Test {
protected:
    // Attaches no controller: each test builds its own and calls Use when it is complete. The
    // raised delta limit keeps single frames of 0.6 or 0.8 seconds from being shortened, which the
    // tests on long frames depend on.
    void SetUp() override {
        g_heard.clear();
        world.AddSystem(&animation);
        world.Time().SetMaxDeltaTime(2.0f);  // long frames on purpose
        world.Time().SetFixedFrameTime(0.25f);
        scene = &world.CreateScene("anim", 3);
        root = scene->CreateRoot("Root");
        hand = root->CreateChild("Hand");
        probe = root->AddComponent<EventProbe>();
        animator = root->AddComponent<Animator>();
    }
    // Advances n frames of the given length. The length is set on each call, so a plain Frames(1)
    // after a long frame is back at 0.25 seconds. The 0.0 passed to Frame does not matter to the
    // step, because the fixed frame time decides it.
    void Frames(int n, float seconds = 0.25f) {
        world.Time().SetFixedFrameTime(seconds);
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    // The animator is given the controller's address and the test keeps ownership, so add states
    // and transitions before this call. Tracks are bound during it, as the pose test shows by
    // finding the warning before any frame has run.
    void Use(AnimatorController& c) {
        c.SourcePath = "test controller";
        animator->SetController(&c);
    }

    World world;
    AnimationSystem animation;
    Scene* scene = nullptr;
    Node* root = nullptr;
    Node* hand = nullptr;
    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
    AnimatorController controller;
};

using Heard = std::vector<std::string>;

// Fixes the edges of the span a frame covers: its end belongs to it and its start does not, so
// "edge" at exactly 0.25 is heard in frame 1 and not again in frame 2. Entering a state is the
// exception, where an event at the very start also fires.
TEST_F(AnimatorTest, EventsFireOnceEachInOrderWhenAFrameSpansSeveral) {
    controller.AddState("Only", MakeClip(1.0f, false,
                                         {Ev(0.0f, "start"), Ev(0.3f, "c"), Ev(0.1f, "a"), Ev(0.2f, "b"),
                                          Ev(0.25f, "edge"), Ev(1.0f, "end")}));
    Use(controller);
    Frames(1);  // 0 .. 0.25: the start, then everything up to and including 0.25
    EXPECT_EQ(g_heard, (Heard{"start@1", "a@1", "b@1", "edge@1"}));
    Frames(1, 0.8f);  // one long frame to the end and past it
    Frames(3);
    EXPECT_EQ(g_heard, (Heard{"start@1", "a@1", "b@1", "edge@1", "c@2", "end@2"}));
    // The frames add up to 0.25 + 0.8 + 3 × 0.25 = 1.8 seconds on a clip one second long.
    EXPECT_GT(animator->NormalizedTime(), 1.0f);  // the state goes on counting after a clip that holds
}

TEST_F(AnimatorTest, LoopingClipFiresEveryLoopsEventsInOrder) {
    controller.AddState("Spin", MakeClip(0.2f, true, {Ev(0.0f, "top"), Ev(0.15f, "mid")}));
    Use(controller);
    Frames(1);  // 0 .. 0.25: top, mid, then the second loop's top at 0.2
    EXPECT_EQ(g_heard, (Heard{"top@1", "mid@1", "top@1"}));
    g_heard.clear();
    Frames(1, 1.0f / 3.0f);  // 0.25 .. 0.5833: mid 0.35, top 0.4, mid 0.55
    EXPECT_EQ(g_heard, (Heard{"mid@2", "top@2", "mid@2"}));
    // Normalised time keeps counting across loops, about 2.917 here, while StateTime is the place
    // within the current pass: 0.58333 less two passes of 0.2.
    EXPECT_NEAR(animator->NormalizedTime(), 0.58333f / 0.2f, 1e-4f);
    EXPECT_NEAR(animator->StateTime(), 0.18333f, 1e-4f);
}

TEST_F(AnimatorTest, ExitTimeCarriesTheRestOfTheFrameIntoTheNextState) {
    const int a = controller.AddState("A", MakeClip(1.0f, false, {Ev(0.9f, "a-late"), Ev(1.0f, "a-end")}));
    const int b = controller.AddState("B", MakeClip(1.0f, false, {Ev(0.0f, "b-start"), Ev(0.1f, "b-early")}));
    // If the remainder of the frame were dropped, B would stand at 0 after this switch and
    // "b-early" at 0.1 would not be heard in frame 2.
    controller.Transitions.push_back(Exit(a, b, 1.0f));
    Use(controller);
    Frames(1, 0.6f);
    EXPECT_TRUE(animator->IsInState("A"));
    Frames(1, 0.6f);  // 0.6 .. 1.2: A ends at 1.0, B plays 0.2
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_NEAR(animator->StateTime(), 0.2f, 1e-5f);
    EXPECT_EQ(g_heard, (Heard{"a-late@2", "a-end@2", "b-start@2", "b-early@2"}));
}

// An exit time fires when playback crosses it, not whenever playback is beyond it. The crossing at
// 0.5 comes while "go" is false, so it is lost, and setting "go" at 0.75 has to wait for the
// crossing at 1.5.
TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopWaitsForTheNextPassWhenTheConditionComesLate) {
    const int go = controller.AddParameter("go", AnimatorParameterType::Bool);
    const int a = controller.AddState("A", MakeClip(1.0f, true, {}));
    const int b = controller.AddState("B", MakeClip(1.0f, false, {Ev(0.0f, "b")}));
    controller.Transitions.push_back(Exit(a, b, 0.5f, {{go, AnimatorConditionMode::If, 0.0f}}));
    Use(controller);
    Frames(3);  // 0.75: past this loop's exit point with the condition false
    animator->SetBool("go", true);
    Frames(2);  // 1.25: not yet
    EXPECT_TRUE(animator->IsInState("A"));
    Frames(1);  // 1.5: the next loop's exit point
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_EQ(g_heard, (Heard{"b@6"}));
}

TEST_F(AnimatorTest, TriggersAreConsumedAndConditionsCompare) {
    const int jump = controller.AddParameter("jump", AnimatorParameterType::Trigger);
    const int stage = controller.AddParameter("stage", AnimatorParameterType::Int, 0.0f);
    const int dancing = controller.AddParameter("dancing", AnimatorParameterType::Bool);
    const int idle = controller.AddState("Idle", nullptr);
    const int hop = controller.AddState("Hop", MakeClip(0.5f, false, {Ev(0.0f, "hop")}));
    const int high = controller.AddState("High", nullptr);
    // Two conditions on one transition are joined by "and". That allows the trigger to be set
    // while the transition still cannot fire.
    controller.Transitions.push_back(
        When(idle, hop, {{jump, AnimatorConditionMode::If, 0}, {dancing, AnimatorConditionMode::If, 0}}));
    controller.Transitions.push_back(Exit(hop, idle, 1.0f));
    controller.Transitions.push_back(
        When(AnimatorTransition::AnyState, high, {{stage, AnimatorConditionMode::Greater, 2}}));
    Use(controller);

    // A transition that is refused must not use up the trigger. If testing the conditions cleared
    // it, turning "dancing" on later would find nothing waiting.
    animator->SetTrigger("jump");  // held until a transition uses it: "dancing" is still false
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->GetTrigger(Animator::StringToHash("jump")));
    // Parameters can be addressed by name or by the hash of the name; the test mixes both to show
    // that they reach the same value.
    animator->SetBool(Animator::StringToHash("dancing"), true);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hop"));
    EXPECT_FALSE(animator->GetTrigger(Animator::StringToHash("jump")));
    // Hop is entered in frame 3 and plays 0.25 seconds there, so it ends in frame 4. "dancing" is
    // still on for the frames after that, so only the used trigger keeps Idle from hopping again.
    Frames(4);  // back to idle; no second hop without a second trigger
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(g_heard, (Heard{"hop@3"}));

    // Greater is strict: 2 does not pass a threshold of 2, and 3 does.
    animator->SetInteger("stage", 2);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetInteger("stage", 3);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("High"));
    Frames(2);  // an any-state transition does not restart the state it leads to
    EXPECT_TRUE(animator->IsInState("High"));
    // Three frames of 0.25 since the state was entered, counting the frame that entered it. Had
    // the any-state transition fired again while its condition still held, the time would read
    // 0.25. A state without a clip keeps time too.
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.75f);
}

TEST_F(AnimatorTest, SpeedsMultiplyAndNegativeSpeedPlaysEventsBackwards) {
    controller.AddState("S", MakeClip(2.0f, false, {Ev(0.4f, "a"), Ev(1.0f, "b"), Ev(1.6f, "c")}), 0.5f);
    Use(controller);
    // The state's own 0.5 is multiplied by this 4, so a frame of 0.25 seconds moves the clip by
    // 0.5.
    animator->Speed = 4.0f;  // 2 clip seconds per frame second
    Frames(1);               // 0.5 clip seconds
    EXPECT_EQ(g_heard, (Heard{"a@1"}));
    Frames(2);  // to 1.5
    EXPECT_NEAR(animator->StateTime(), 1.5f, 1e-5f);
    // Playing backwards, the edge rule is mirrored. Frame 4 goes from 1.5 to 1.0 and fires "b" on
    // arrival, and frame 5 starts at 1.0 and does not repeat it. "a" at 0.4 is not reached, as
    // playback stops at 0.5.
    animator->Speed = -4.0f;
    Frames(2);  // back to 0.5, passing b
    animator->Speed = 0.0f;
    Frames(3);
    EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-5f);
    EXPECT_EQ(g_heard, (Heard{"a@1", "b@2", "b@4"}));
}

// Play changes the state at once, but events wait for the next frame. The start time is a fraction
// of the clip: 0.5 of 2 seconds is 1.0, so "early" at 0.5 is skipped rather than caught up, and
// "half" exactly on the starting point is heard.
TEST_F(AnimatorTest, PlayJumpsToANormalisedTime) {
    controller.AddState("Idle", nullptr);
    controller.AddState(
        "Show", MakeClip(2.0f, false, {Ev(0.5f, "early"), Ev(1.0f, "half"), Ev(1.2f, "later")},
                         {Track("Hand", ClipProperty::PositionX, AnimationCurve::Linear(0, 0, 2, 4))}));
    Use(controller);
    Frames(1);
    animator->Play("Show", 0.5f);
    EXPECT_TRUE(animator->IsInState("Show"));
    Frames(1);  // from 1.0: its own event, then 1.25
    EXPECT_EQ(g_heard, (Heard{"half@2", "later@2"}));
    // The curve rises by 2 for each second, so 1.25 seconds gives 2.5: the pose matches the time
    // after the frame, not before it.
    EXPECT_NEAR(hand->LocalPosition().x, 2.5f, 1e-5f);
    animator->Play(Animator::StringToHash("Show"), 0.0f);  // the same state again restarts it
    // Two frames are needed to get from 0 to "early" at 0.5, which therefore falls in frame 4.
    Frames(2);
    EXPECT_EQ(g_heard.back(), "early@4");
}

TEST_F(AnimatorTest, PoseKeysNodeAndComponentProperties) {
    // Starting values differ from what the curves give, so a track that never wrote would be
    // noticed; the position and rotation set below also fill channels no track keys, which must
    // survive.
    probe->Brightness = 7.0f;
    Tint* tint = hand->AddComponent<Tint>();
    hand->SetLocalPosition({1, 2, 3});
    hand->SetLocalRotation(EulerDegreesToQuat({0, 30, 0}));
    controller.AddState(
        "Pose", MakeClip(1.0f, false, {},
                         {Track("Hand", ClipProperty::PositionY, AnimationCurve::Linear(0, 0, 1, 1)),
                          Track("Hand", ClipProperty::RotationZ, AnimationCurve::Linear(0, 0, 1, 90)),
                          Track("Hand", ClipProperty::ScaleX, AnimationCurve::Linear(0, 1, 1, 3)),
                          Track("Hand", ClipProperty::Active, AnimationCurve({{0, 1}, {0.6f, 0}})),
                          Track("Hand", ClipProperty::ComponentProperty,
                                AnimationCurve::Linear(0, 0, 1, 0.5f), "Tint", "_Color.a"),
                          Track("", ClipProperty::ComponentProperty, AnimationCurve::Linear(0, 0, 1, 2),
                                "EventProbe", "Brightness"),
                          Track("", ClipProperty::ComponentProperty, AnimationCurve::Linear(0, 0, 1, 4),
                                "EventProbe", "Steps"),
                          Track("", ClipProperty::ComponentProperty, AnimationCurve({{0, 0}, {0.5f, 1}}),
                                "EventProbe", "Lit"),
                          Track("", ClipProperty::ComponentProperty, AnimationCurve::Linear(0, 1, 1, 0),
                                "EventProbe", "Tone.a"),
                          Track("", ClipProperty::ComponentProperty, AnimationCurve::Linear(0, 0, 1, 1),
                                "EventProbe", "Tone.q")}));
    // Has to exist before Use, because a track whose property cannot be found is reported when the
    // controller is attached, not when the clip plays.
    LogCapture log;
    Use(controller);
    EXPECT_EQ(log.CountContaining("EventProbe has no animatable \"Tone.q\""), 1u);
    Frames(2);                                                // t = 0.5
    EXPECT_EQ(hand->LocalPosition(), glm::vec3(1, 0.5f, 3));  // unkeyed channels keep their values
    const glm::vec3 euler = QuatToEulerDegrees(hand->LocalRotation());
    EXPECT_NEAR(euler.y, 30.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 45.0f, 1e-3f);
    // Half way from 1 to 3. The other linear tracks are read at the same half: alpha 0.25,
    // brightness 1 and, converted to a whole number, 2 steps.
    EXPECT_FLOAT_EQ(hand->LocalScale().x, 2.0f);
    EXPECT_TRUE(hand->ActiveSelf());  // a step: still the first key's value until 0.6
    EXPECT_FLOAT_EQ(tint->Rgba[3], 0.25f);
    EXPECT_FLOAT_EQ(tint->Rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(probe->Brightness, 1.0f);
    EXPECT_EQ(probe->Steps, 2);
    // A key counts from its own time on: at exactly 0.5 the second key's 1 already applies.
    EXPECT_TRUE(probe->Lit);
    EXPECT_EQ(probe->Tone, glm::vec4(1, 1, 1, 0.5f));  // "Tone.q" names no channel: skipped
    Frames(1);                                         // 0.75
    EXPECT_FALSE(hand->ActiveSelf());
    // The time is now 1.25, beyond the clip's one second. The clip does not loop, so the tracks
    // keep their last values instead of starting over or running on.
    Frames(2);  // held at the end
    EXPECT_FLOAT_EQ(hand->LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(probe->Brightness, 2.0f);
}

// Not built on the fixture, because each case damages its setup and needs a world of its own. The
// controller is declared outside the loop, so it outlives every animator that points at it.
TEST(AnimatorHandlers, HandlersThatStopOrRetargetTheAnimatorEndTheFrameSafely) {
    AnimatorController controller;
    controller.AddState("A", MakeClip(1.0f, false, {Ev(0.1f, "first"), Ev(0.2f, "second")}));
    controller.AddState("B", MakeClip(1.0f, false, {Ev(0.0f, "b")}));
    struct Case {
        const char* name;
        std::function<void(World&, Node&, Animator&)> act;
        Heard expected;
    };
    // "second" at 0.2 lies in the same 0.25 second frame as "first", so hearing it would mean the
    // animator went on with its list after the handler stopped it. When another state is played,
    // that state's start event waits for frame 2.
    const std::vector<Case> cases = {
        {"play another state", [](World&, Node&, Animator& a) { a.Play("B"); }, {"first@1", "b@2"}},
        {"disable", [](World&, Node&, Animator& a) { a.SetEnabled(false); }, {"first@1"}},
        {"deactivate its node", [](World&, Node& n, Animator&) { n.SetActive(false); }, {"first@1"}},
        {"destroy it", [](World& w, Node&, Animator& a) { w.DestroyImmediate(&a); }, {"first@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        World world;
        AnimationSystem animation;
        world.AddSystem(&animation);
        world.Time().SetFixedFrameTime(0.25f);
        Node* node = world.CreateScene("s").CreateRoot("Root");
        auto* probe = node->AddComponent<EventProbe>();
        auto* animator = node->AddComponent<Animator>();
        animator->SetController(&controller);
        // done limits the action to a single run, which matters once the animator has been
        // destroyed and the captured pointer is stale. It is captured by value and changed, so the
        // lambda has to be mutable.
        probe->OnEvent = [&, done = false](const std::string& what) mutable {
            if (what == "first" && !done) {
                done = true;
                c.act(world, *node, *animator);
            }
        };
        world.Frame(0.0);
        // A second frame shows that a stopped animator stays silent and that a retargeted one
        // carries on with its new state.
        world.Frame(0.0);
        EXPECT_EQ(g_heard, c.expected);
    }
}

// Three kinds of argument: a number that reaches Count, none at all, and a text for Ping, which
// takes no parameter and is called without it. Eight frames make two passes of the loop, so
// "Nobody" comes due at 0.2 and at 1.2 but may be logged just once.
TEST_F(AnimatorTest, EventArgumentsReachTheMethodAndMissingReceiversWarnOnce) {
    controller.AddState("A", MakeClip(1.0f, true,
                                      {ClipEvent{0.1f, "Count", 3}, ClipEvent{0.2f, "Nobody", nullptr},
                                       ClipEvent{0.3f, "Ping", "ignored"}}));
    Use(controller);
    LogCapture log;
    Frames(8);
    EXPECT_EQ(g_heard, (Heard{"count3@1", "ping@2", "count3@5", "ping@6"}));
    EXPECT_EQ(log.CountContaining("Animation event \"Nobody\""), 1u);
}

// Four bad calls must leave three log lines, since the repeated SetTrigger adds none. Each mistake
// is ignored after its warning: the bool stays false and the state does not change.
TEST_F(AnimatorTest, UnknownParametersAndStatesWarnOncePerAnimator) {
    controller.AddParameter("dancing", AnimatorParameterType::Bool);
    controller.AddState("A", nullptr);
    Use(controller);
    LogCapture log;
    animator->SetTrigger("dancing");  // a bool, not a trigger
    animator->SetTrigger("dancing");
    animator->SetBool("dancnig", true);
    animator->Play("Nowhere");
    EXPECT_FALSE(animator->GetBool("dancing"));
    EXPECT_TRUE(animator->IsInState("A"));
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.CountContaining("\"dancing\" of test controller is a bool, not a trigger"), 1u);
    EXPECT_EQ(log.CountContaining("no bool parameter \"dancnig\""), 1u);
}

TEST_F(AnimatorTest, ReenablingRestartsTheDefaultStateWithDefaultParameters) {
    controller.AddParameter("n", AnimatorParameterType::Int, 5.0f);
    const int a = controller.AddState("A", MakeClip(1.0f, false, {Ev(0.0f, "a")}));
    controller.AddState("B", nullptr);
    // Transitions and conditions refer to states and parameters by index in order of adding: 1 is
    // "B" and the first 0 is parameter "n".
    controller.Transitions.push_back(When(a, 1, {{0, AnimatorConditionMode::Equals, 1}}));
    controller.DefaultState = a;
    Use(controller);
    EXPECT_EQ(animator->GetInteger("n"), 5);
    animator->SetInteger("n", 1);
    // The transition's condition already holds when this frame begins, yet the start event of A is
    // expected in frame 1 as well.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("B"));
    root->SetActive(false);
    Frames(1);  // inactive: not advanced
    root->SetActive(true);
    // Checked before any frame has run: the reset to the default state and default parameters
    // happens on activation itself. The lost value of "n" also keeps the transition to B from
    // firing again.
    EXPECT_TRUE(animator->IsInState("A"));
    EXPECT_EQ(animator->GetInteger("n"), 5);
    Frames(1);
    // The inactive frame still advances the world's counter, so the restarted state is heard in
    // frame 3 and nothing in frame 2.
    EXPECT_EQ(g_heard, (Heard{"a@1", "a@3"}));
}

}  // namespace

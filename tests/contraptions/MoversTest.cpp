/*
 * Tests the parts that move, turn, animate or hide nodes by feeding them signals and comparing the
 * resulting pose or state with values worked out by hand. A test builds a level, sets and wires
 * the component, starts the level, then steps frames and checks the node. Several movers behave
 * differently with a rigid body than without one, so Kinematic is called where the physical path
 * is wanted. AnimatedRig adds an animation system and a small controller for the parts that drive
 * an Animator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "contraptions/LockToParent.h"
#include "contraptions/PlayAnimOnBeat.h"
#include "contraptions/ReorientRigidbody.h"
#include "contraptions/RocketAnimation.h"
#include "contraptions/RocketAnimation_Reorient.h"
#include "contraptions/ScrubAnimation.h"
#include "contraptions/SetPos.h"
#include "contraptions/SetPosAndRot.h"
#include "contraptions/SetRot.h"
#include "contraptions/ToggleAllMeshRenderers.h"
#include "contraptions/WaveBridge.h"
#include "input/AdvancedBeatInput.h"
#include "input/FixedInput.h"
#include "level/TriggerZone.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/os/Log.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "support/BallLevel.h"

namespace tw::test::ball {
namespace {

// Gives the node a body that goes where it is told, unmoved by gravity or contacts. It is called
// before the level starts, so the mover under test has its body from activation on.
tw::RigidBody* Kinematic(tw::Node* n) {
    auto* rb = n->AddComponent<tw::RigidBody>();
    rb->IsKinematic = true;
    return rb;
}

// The turn of `now` from `start` about `axis` (unit), degrees −180..180.
float TurnAbout(const glm::quat& start, const glm::quat& now, const glm::vec3& axis) {
    // With the inverse on the right, d is the turn in world space, so the axis must be given in
    // world space too. Its vector part along the axis is the sine of half the angle and w the
    // cosine: for a 45° turn atan2 gives 22.5°, doubled to 45°. The sign tells the direction.
    const glm::quat d = now * glm::inverse(start);
    return glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(d.x, d.y, d.z), axis), d.w));
}

TEST(SetPos, BodyMovesHalfTheScaledTravelTransformModeTheUnitAxisAlone) {
    for (const bool physical : {true, false}) {
        BallLevel level;
        tw::Node* n = level.objects->CreateChild("Slider");
        n->SetPosition({0.1f, 0.2f, 0.0f});
        if (physical) Kinematic(n);
        auto* slider = n->AddComponent<SetPos>();
        // The length of 2 makes up for the halving that a body gets, so both modes end at the same
        // height and share the checks below.
        slider->AxisOfMovement = {0.0f, 2.0f, 0.0f};
        slider->MoveRange = 1.0f;
        InputSource* signal = Signal(level);
        signal->Output = 1.0f;
        level.Wire(slider->InputSource, signal);
        level.Start();
        level.Frame();
        // 2 · 1 · 1 · 0.5 with a body; 1 along the unit axis without one.
        EXPECT_NEAR(n->Position().y, 1.2f, 1e-5f) << (physical ? "body" : "transform");
        EXPECT_NEAR(n->Position().x, 0.1f, 1e-6f);
        signal->Output = 0.25f;
        level.Frame();
        // At 0.25 the offset is 0.25 in both modes, giving 0.2 + 0.25 = 0.45. Adding to the last
        // position would give 1.45.
        EXPECT_NEAR(n->Position().y, 0.45f, 1e-5f) << "rest + offset, never an increment";
    }
}

TEST(SetPos, LocalTurnsTheTravelByTheNodeAndAnchorFollowsTheParent) {
    BallLevel level;
    tw::Node* carrier = level.objects->CreateChild("Carrier");
    tw::RigidBody* parent = Kinematic(carrier);
    tw::Node* n = level.objects->CreateChild("Slider");
    n->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));  // its x is world y
    Kinematic(n);
    auto* slider = n->AddComponent<SetPos>();
    slider->AxisOfMovement = {1.0f, 0.0f, 0.0f};
    slider->MoveRange = 0.2f;
    slider->AnchorToParent = true;
    level.Wire(slider->Parent, parent);
    InputSource* signal = Signal(level);
    signal->Output = 1.0f;
    level.Wire(slider->InputSource, signal);
    level.Start();
    parent->MovePosition({0.0f, 0.0f, 0.3f});
    // MovePosition on a kinematic body takes effect in the physics step, so a second frame gives
    // the slider time to follow the carrier.
    level.Frame(2);
    // The slider's travel is 1 · 0.2 · 1 · 0.5 = 0.1 along its own x, which is world y; the 0.3 on
    // z comes from the carrier alone.
    EXPECT_NEAR(glm::distance(n->Position(), glm::vec3(0.0f, 0.1f, 0.3f)), 0.0f, 1e-5f);
}

TEST(SetPos, MissingParentIsNamedAndTheRestPositionStays) {
    BallLevel level;
    tw::Node* n = level.objects->CreateChild("Slider");
    n->SetPosition({0.0f, 0.1f, 0.0f});
    Kinematic(n);
    auto* slider = n->AddComponent<SetPos>();
    slider->AnchorToParent = true;
    // Capturing starts before the level does, so a message given at activation is counted.
    // Expecting exactly one after a further frame also rules out a report on every step.
    tw::LogCapture log;
    level.Start();
    level.Frame();
    EXPECT_EQ(log.Count("<color=red>No Parent assigned</color>"), 1u);
    EXPECT_NEAR(n->Position().y, 0.1f, 1e-6f);
}

TEST(SetPos, SliderBodyPushesTheBallInsteadOfPassingThroughIt) {
    BallLevel level;
    level.Box("Floor", {0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 0.2f});
    tw::Node* n = level.objects->CreateChild("Pusher");
    n->SetPosition({-0.1f, 0.01f, 0.0f});
    Kinematic(n);
    n->AddComponent<tw::BoxCollider>()->Size = {0.01f, 0.02f, 0.1f};
    auto* slider = n->AddComponent<SetPos>();
    slider->AxisOfMovement = {1.0f, 0.0f, 0.0f};
    slider->MoveRange = 0.6f;  // 0.3 m of travel for a body
    InputSource* signal = Signal(level);
    level.Wire(slider->InputSource, signal);
    level.Start();
    level.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    // Lets the ball settle on the floor before the ramp begins.
    level.Frame(10);
    for (int i = 1; i <= 50; ++i) {
        // Each step raises the signal by 0.02 and so moves the pusher by 0.006 m. A jump straight
        // to 1 would carry it past the ball in a single step.
        signal->Output = i / 50.0f;  // 0.3 m/s
        level.Frame();
        // The box is 0.01 deep, so its front face is 0.005 ahead of the node.
        const float face = n->Position().x + 0.005f;
        // The ball's centre must stay a radius ahead of the face; 2 mm of overlap is allowed for
        // the contact solver.
        ASSERT_GT(level.ballNode->Position().x, face + BallLevel::kBallRadius - 0.002f) << "step " << i;
    }
    // The pusher ends at −0.1 + 0.3 = 0.2, so a ball still in front of it must be beyond that.
    EXPECT_GT(level.ballNode->Position().x, 0.2f) << "pushed along";
}

TEST(SetRot, PhysicalTurnsFromRestByTheSignalAndReverses) {
    struct Case {
        float output;
        bool reverse, globalSpace;
        float degrees;
    };
    // The expected turn is output times 90°: 0.5 gives 45°, reversing negates it, and 1 gives the
    // full 90°.
    for (const Case c :
         {Case{0.5f, false, false, 45.0f}, Case{0.5f, true, false, -45.0f}, Case{1.0f, false, true, 90.0f}}) {
        BallLevel level;
        tw::Node* n = level.objects->CreateChild("Arm");
        // With this 30° turn about y, the node's x axis and the world's x axis differ. Starting
        // from no rotation, the two frames would give the same result and the GlobalSpace case
        // would prove nothing.
        const glm::quat rest = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
        n->SetRotation(rest);
        Kinematic(n);
        auto* arm = n->AddComponent<SetRot>();
        arm->AxisOfRotation = {1.0f, 0.0f, 0.0f};
        arm->AngleOfRotation = 90.0f;
        arm->ReverseDirection = c.reverse;
        arm->GlobalSpace = c.globalSpace;
        InputSource* signal = Signal(level);
        signal->Output = c.output;
        level.Wire(arm->InputSource, signal);
        level.Start();
        level.Frame();
        // In the body's own frame the x axis is the rest rotation's; in world space it is world x.
        const glm::vec3 axis = c.globalSpace ? glm::vec3(1, 0, 0) : rest * glm::vec3(1, 0, 0);
        EXPECT_NEAR(TurnAbout(rest, n->Rotation(), axis), c.degrees, 0.01f) << c.output << " " << c.reverse;
    }
}

TEST(SetRot, CumulativeKeepsTurningWithoutWrapping) {
    BallLevel level;
    tw::Node* n = level.objects->CreateChild("Wheel");
    Kinematic(n);
    auto* wheel = n->AddComponent<SetRot>();
    wheel->AngleOfRotation = 100.0f;
    wheel->Cumulative = true;
    InputSource* signal = Signal(level);
    level.Wire(wheel->InputSource, signal);
    level.Start();
    for (int i = 1; i <= 10; ++i) {
        // The output only swings between 0 and 1 while the cumulative output counts on, so a wheel
        // that read the wrong one would stand at 0° or 100° and miss the expected angle from the
        // second step.
        signal->Output = static_cast<float>(i % 2);  // a beat input swinging between its ends
        signal->CumulativeOutput = static_cast<float>(i);
        level.Frame();
        const glm::quat expected = glm::angleAxis(glm::radians(100.0f * i), glm::vec3(0, 0, 1));
        // A quaternion and its negative are the same rotation, hence the absolute value. At 400°
        // the half angle is 200° and w is negative, while the same pose written as 40° has a
        // positive w.
        EXPECT_NEAR(std::abs(glm::dot(n->Rotation(), expected)), 1.0f, 1e-5f)
            << "after " << 100 * i << " degrees";
    }
}

TEST(SetRot, TransformModeSetsLocalEulerAngles) {
    BallLevel level;
    tw::Node* n = level.objects->CreateChild("Dial");
    auto* dial = n->AddComponent<SetRot>();
    dial->AxisOfRotation = {0.0f, 0.0f, 1.0f};
    dial->AngleOfRotation = 60.0f;
    InputSource* signal = Signal(level);
    signal->Output = 0.5f;
    level.Wire(dial->InputSource, signal);
    level.Start();
    level.Frame();
    // Without a body the angle goes to the local rotation: 0.5 · 60° = 30° about z.
    EXPECT_NEAR(tw::QuatToEulerDegrees(n->LocalRotation()).z, 30.0f, 1e-3f);
}

TEST(SetPosAndRot, AutoRotateAccumulatesItsTurnAndMovesOnlyABody) {
    for (const bool physical : {true, false}) {
        BallLevel level;
        tw::Node* n = level.objects->CreateChild("Spinner");
        n->SetPosition({0.0f, 0.2f, 0.0f});
        if (physical) Kinematic(n);
        auto* spinner = n->AddComponent<SetPosAndRot>();
        spinner->ChangeRotation = true;
        spinner->AutoRotate = true;
        spinner->RotationSpeed = 30.0f;
        spinner->ChangePosition = true;
        spinner->Local = false;
        spinner->YDistance = 0.4f;
        auto* fixed = level.objects->CreateChild("Fixed")->AddComponent<FixedInput>();
        level.Wire(spinner->FixedInput, fixed);
        InputSource* lift = Signal(level);
        lift->Output = 1.0f;
        level.Wire(spinner->YMovInput, lift);
        level.Start();
        // Read after the start, so a turn already made during activation is not counted.
        const float before = spinner->Angle();
        level.Seconds(2.0f);
        // 30° per second over 2 s makes 60°.
        EXPECT_NEAR(spinner->Angle() - before, -60.0f, 1e-3f) << "ReverseRot off: a negative turn";
        // The signal of 1 asks for the full 0.4 of YDistance; with a body only half of it is used,
        // as in SetPos. The target is worked out in both modes, even where nothing applies it.
        EXPECT_NEAR(spinner->TargetPosition().y, 0.2f + (physical ? 0.2f : 0.4f), 1e-5f);
        if (physical) {
            EXPECT_NEAR(n->Position().y, 0.4f, 1e-5f);
            EXPECT_NEAR(std::abs(glm::dot(n->Rotation(), spinner->TargetRotation())), 1.0f, 1e-6f);
        } else {
            // Exact equality is right here, because an untouched pose has no rounding error.
            EXPECT_EQ(n->Position(), glm::vec3(0.0f, 0.2f, 0.0f)) << "no body: nothing moves";
            EXPECT_EQ(n->Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
}

TEST(SetPosAndRot, PerAxisAnglesTurnZThenXThenYInTheChosenFrame) {
    for (const bool globalSpace : {false, true}) {
        BallLevel level;
        tw::Node* n = level.objects->CreateChild("Gimbal");
        // A quarter turn about y makes the order of multiplication matter, so the local and global
        // results cannot be mistaken for each other.
        const glm::quat rest = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        n->SetRotation(rest);
        Kinematic(n);
        auto* gimbal = n->AddComponent<SetPosAndRot>();
        gimbal->ChangeRotation = true;
        gimbal->GlobalSpace = globalSpace;
        gimbal->XAngle = 40.0f;
        gimbal->ZAngle = 20.0f;
        InputSource* signal = Signal(level);
        signal->Output = 0.5f;
        level.Wire(gimbal->XRotInput, signal);
        level.Wire(gimbal->ZRotInput, signal);
        level.Start();
        level.Frame();
        // Half of 40° about x and half of 20° about z. The right-hand factor acts first, so z
        // turns before x; y has no input and adds nothing.
        const glm::quat q = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)) *
                            glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
        // A turn multiplied on the left acts about the world's axes, one on the right about the
        // node's own resting axes.
        const glm::quat expected = globalSpace ? q * rest : rest * q;
        EXPECT_NEAR(std::abs(glm::dot(n->Rotation(), expected)), 1.0f, 1e-5f) << "global " << globalSpace;
    }
}

TEST(WaveBridge, StepsRideTheTravellingSine) {
    BallLevel level;
    auto* bridge = level.objects->AddComponent<WaveBridge>();
    bridge->XVal = 0.5f;
    bridge->CurveDensity = 1.5f;
    bridge->CurveHeight = 0.9f;
    bridge->PhaseSpeed = 3.0f;
    bridge->ReverseOnHold = true;
    InputSource* signal = Signal(level);
    // The middle, 0.5, is standstill and 1 is full speed, so 0.75 gives (0.75 − 0.5) · 2 = 0.5.
    signal->Output = 0.75f;  // half speed forward
    level.Wire(bridge->InputSource, signal);
    // The list gets its full length first, because Wire below fills elements that must already
    // exist.
    bridge->StepRBs.resize(5);
    std::vector<tw::Node*> steps;
    for (int i = 0; i < 5; ++i) {
        tw::Node* s = level.objects->CreateChild("Step");
        s->SetPosition({0.03f * i, 0.1f, 0.0f});
        level.Wire(bridge->StepRBs[static_cast<size_t>(i)], Kinematic(s));
        steps.push_back(s);
    }
    level.Start();
    // Height 0.9 gives a divisor of about 50.09, so the steps rise and fall by roughly 0.02 m.
    const float flatness = 500.0f - 499.9f * 0.9f;
    EXPECT_FLOAT_EQ(bridge->CurveFlatness(), flatness);
    const int stepsBefore = 1;  // the first frame, with the level's activation
    level.Frame(49);
    // Speed 3 at half rate for 50 steps of 0.02 s adds up to 1.5 radians. The frame run by Start
    // has to be counted or the phase would be one step short.
    const float phase = 3.0f * 0.5f * BallLevel::kStep * (49 + stepsBefore);
    EXPECT_NEAR(bridge->Phase(), phase, 1e-4f);
    for (int i = 0; i < 5; ++i) {
        // The wave is sampled by a step's index times XVal, not by its real x: neighbours are 1.5
        // · 0.5 = 0.75 radians apart although they stand 0.03 m apart.
        const float y = 0.1f + std::sin(1.5f * 0.5f * i + phase) / flatness;
        EXPECT_NEAR(steps[static_cast<size_t>(i)]->Position().y, y, 1e-5f) << "step " << i;
        EXPECT_NEAR(steps[static_cast<size_t>(i)]->Position().x, 0.03f * i, 1e-6f);
    }
    signal->Output = 0.5f;
    level.Frame(10);
    EXPECT_NEAR(bridge->Phase(), phase, 1e-4f) << "stands still at the middle";
}

TEST(WaveBridge, HeightSetsTheDivisorAndAutoWithReverseIsNamed) {
    struct Case {
        float height, flatness;
    };
    // The divisor is 500 − 499.9 · height: 1 gives 0.1 and 0.5 gives 250.05. A height of −2 would
    // give 1499.8, but it is held at the value for 0, which is 500.
    for (const Case c : {Case{1.0f, 0.1f}, Case{0.5f, 250.05f}, Case{0.0f, 500.0f}, Case{-2.0f, 500.0f}}) {
        BallLevel level;
        auto* bridge = level.objects->AddComponent<WaveBridge>();
        bridge->CurveHeight = c.height;
        bridge->Auto = true;
        bridge->ReverseOnHold = true;
        tw::LogCapture log;
        level.Start();
        EXPECT_NEAR(bridge->CurveFlatness(), c.flatness, 1e-3f) << "height " << c.height;
        EXPECT_EQ(log.Count("<color=red>Can't be Auto + ReverseOnHold</color>"), 1u);
        // With a first argument of 0 only the 90° phase is left in the sine, so MagicY returns one
        // over the divisor, and multiplying it back gives 1 at every height.
        EXPECT_NEAR(WaveBridge::MagicY(0.0f, 0.5f, bridge->CurveFlatness(), glm::radians(90.0f)) * c.flatness,
                    1.0f, 1e-3f);
    }
}

TEST(LockToParentAndReorient, HoldPositionAndOrientation) {
    BallLevel level;
    tw::RigidBody* parent = Kinematic(level.objects->CreateChild("Carrier"));
    tw::Node* rider = level.objects->CreateChild("Rider");
    // A starting turn that must be gone at the end: the held orientation replaces it and is not
    // added to it.
    rider->SetRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
    Kinematic(rider);
    level.Wire(rider->AddComponent<LockToParent>()->Parent, parent);
    auto* hold = rider->AddComponent<ReorientRigidbody>();
    hold->Orientation = ReorientRigidbody::Axis::Z;
    hold->Reverse = true;
    level.Start();
    parent->MovePosition({0.1f, 0.2f, 0.3f});
    level.Frame(3);
    EXPECT_LT(glm::distance(rider->Position(), glm::vec3(0.1f, 0.2f, 0.3f)), 1e-5f);
    const glm::quat minusOneDegreeAboutZ = glm::angleAxis(glm::radians(-1.0f), glm::vec3(0, 0, 1));
    // The tolerance is tight enough to tell one degree from none: an unturned body would give cos
    // 0.5°, about 0.99996, which misses 1 by some 4e-5.
    EXPECT_NEAR(std::abs(glm::dot(rider->Rotation(), minusOneDegreeAboutZ)), 1.0f, 1e-6f);
}

// An animator whose one state plays a 2 s looping clip, with a bool and two triggers.
struct AnimatedRig : BallLevel {
    // The animators hold a pointer to this controller, so it has to live as long as the nodes are
    // being stepped.
    tw::AnimatorController controller;
    tw::AnimationSystem animation;
    int idle = 0, shut = 0;
    AnimatedRig() {
        world.AddSystem(&animation);
        controller.SourcePath = "test controller";
        controller.AddParameter("Change", tw::AnimatorParameterType::Bool);
        // The index is kept because the transition's condition names its parameter by number.
        const int shutdoor = controller.AddParameter("shutdoor", tw::AnimatorParameterType::Trigger);
        controller.AddParameter("blast", tw::AnimatorParameterType::Trigger);
        auto clip = std::make_shared<tw::AnimationClip>();
        clip->SourcePath = "test clip";
        clip->Loop = true;
        // Sets the clip's length to 2 s, which the scrub test divides by to turn state time into a
        // fraction.
        clip->Finish(2.0f);
        idle = controller.AddState("Spin", clip);
        shut = controller.AddState("Shut", nullptr);
        // The only way out of Spin: setting the shutdoor trigger leads to Shut, a state without a
        // clip.
        tw::AnimatorTransition t;
        t.From = idle;
        t.To = shut;
        t.Conditions.push_back({shutdoor, tw::AnimatorConditionMode::If, 0.0f});
        controller.Transitions.push_back(t);
    }
    // The world comes from the base and is destroyed after this struct's own members, so the
    // system has to be taken out before it goes, or the world would keep a dangling pointer.
    ~AnimatedRig() { world.RemoveSystem(&animation); }
    tw::Animator* Animated(tw::Node* n) {
        auto* a = n->AddComponent<tw::Animator>();
        a->SetController(&controller);
        return a;
    }
};

TEST(ScrubAnimation, ScrubShowsTheSignalsPlaceAndLoopsAccumulate) {
    using M = ScrubAnimation::InputMode;
    struct Case {
        M mode;
        float input;
        bool reverse;
        float value;  // scrub value after one second
    };
    // Speed is 0.5, so a loop covers 0.5 in a second. LoopOnHold scales that by the input, 0.5 ·
    // 0.5 = 0.25. ReverseLoopOnHold is still at 0.5 and runs backward below it: (0.25 − 0.5) · 2 ·
    // 0.5 = −0.25.
    const Case cases[] = {{M::Scrub, 0.25f, false, 0.25f},
                          {M::AutoLoop, 0.0f, false, 0.5f},
                          {M::AutoLoop, 0.0f, true, -0.5f},
                          {M::LoopOnHold, 0.5f, false, 0.25f},
                          {M::ReverseLoopOnHold, 0.25f, false, -0.25f}};
    for (const Case& c : cases) {
        AnimatedRig r;
        tw::Node* n = r.objects->CreateChild("Door");
        tw::Animator* animator = r.Animated(n);
        auto* scrub = n->AddComponent<ScrubAnimation>();
        scrub->AnimName = "Spin";
        scrub->Mode = c.mode;
        scrub->Speed = 0.5f;
        scrub->Reverse = c.reverse;
        InputSource* signal = Signal(r);
        signal->Output = c.input;
        r.Wire(scrub->InputSource, signal);
        auto* fixed = r.objects->CreateChild("Fixed")->AddComponent<FixedInput>();
        r.Wire(scrub->FixedInput, fixed);
        r.Start();
        r.Frame(49);
        // The fixed input comes on with the level's first frame; the loops count every step since.
        const float value = c.mode == M::Scrub ? c.value : c.value * 49.0f / 50.0f;
        // One step moves a full-speed loop by 0.01, so the tolerance lets the count be off by a
        // single step.
        EXPECT_NEAR(scrub->ScrubValue(), value, 0.011f) << static_cast<int>(c.mode);
        EXPECT_TRUE(animator->IsInState("Spin"));
        // Played from the scrub value each step (a loop run backward wraps round), then advanced by the frame
        // like any animation.
        const float shown = animator->StateTime() / 2.0f;
        // Subtracting the floor wraps a negative value into the clip: −0.49 becomes 0.51.
        const float expected = value - std::floor(value);
        // The frame's own advance of 0.02 s is 0.01 of the 2 s clip.
        EXPECT_NEAR(shown, expected + BallLevel::kStep / 2.0f, 0.011f) << static_cast<int>(c.mode);
    }
}

TEST(ScrubAnimation, AnimatorStandsStillWhileTheLevelIsInactive) {
    AnimatedRig r;
    tw::Node* n = r.objects->CreateChild("Door");
    tw::Animator* animator = r.Animated(n);
    auto* scrub = n->AddComponent<ScrubAnimation>();
    scrub->AnimName = "Spin";
    r.Start();
    EXPECT_FLOAT_EQ(animator->Speed, 1.0f);
    r.hub->DeactivateLevel();
    EXPECT_FLOAT_EQ(animator->Speed, 0.0f);
    // Frames keep running after the deactivation, so an unchanged state time shows that a speed of
    // 0 is what holds the animator.
    const float t = animator->StateTime();
    r.Frame(10);
    EXPECT_FLOAT_EQ(animator->StateTime(), t);
}

TEST(PlayAnimOnBeat, BoolFollowsTheBeatInputsDirection) {
    AnimatedRig r;
    tw::Node* n = r.objects->CreateChild("Bellows");
    tw::Animator* animator = r.Animated(n);
    auto* player = n->AddComponent<PlayAnimOnBeat>();
    auto* beat = r.objects->CreateChild("Beat")->AddComponent<AdvancedBeatInput>();
    r.Wire(player->Input, beat);
    r.Start();
    EXPECT_FLOAT_EQ(animator->Speed, 1.0f);
    // The event is raised by hand, so no beat timing is involved and the bool is expected to
    // change at once.
    beat->Changed.Raise(true);
    EXPECT_TRUE(animator->GetBool("Change"));
    beat->Changed.Raise(false);
    EXPECT_FALSE(animator->GetBool("Change"));
    r.hub->DeactivateLevel();
    // The bool is already false, so it is a raise of true that would show up a listener left
    // subscribed.
    beat->Changed.Raise(true);
    EXPECT_FALSE(animator->GetBool("Change")) << "no longer listening";
}

TEST(RocketAnimation, BallEnteringShutsTheDoorAndLeavesPlayAlive) {
    AnimatedRig r;
    tw::Node* n = r.Box("Rocket", {0.0f, 0.2f, 0.0f}, {0.05f, 0.05f, 0.05f}, true);
    n->AddComponent<TriggerZone>();
    tw::Animator* animator = r.Animated(n);
    n->AddComponent<RocketAnimation>();
    tw::Node* mesh = r.ballNode->CreateChild("Mesh");
    auto* reorient = n->AddComponent<RocketAnimation_Reorient>();
    reorient->Orientation = {0.0f, 90.0f, 0.0f};
    r.Wire(reorient->BallMesh, mesh);
    Counter gone, dead;
    r.Start();
    r.ball->IAmGone.Subscribe(&gone, &Counter::Hit);
    r.ball->IAmDead.Subscribe(&dead, &Counter::Hit);
    tw::LogCapture log;
    // The ball starts above the box, whose top is at 0.225, and drops in. Falling 0.075 m takes
    // about 0.12 s, so the 0.3 s that follow are enough for it to enter.
    r.PlaceBall({0.0f, 0.3f, 0.0f});
    r.Seconds(0.3f);
    EXPECT_FALSE(r.ball->IsPresent);
    EXPECT_EQ(gone.count, 1);
    // Being taken by the rocket must raise IAmGone once without also counting as a death.
    EXPECT_EQ(dead.count, 0);
    EXPECT_TRUE(animator->IsInState("Shut"));
    EXPECT_EQ(log.Count("reorienting"), 1u);
    // The mesh hangs below the ball's node, so its world rotation is compared, which takes in
    // whatever turn the ball picked up.
    EXPECT_NEAR(std::abs(glm::dot(mesh->Rotation(), tw::EulerDegreesToQuat({0.0f, 90.0f, 0.0f}))), 1.0f,
                1e-5f);
}

TEST(ToggleAllMeshRenderers, FlipsEveryRendererAtActivationAndOnEachChange) {
    BallLevel level;
    tw::Node* n = level.objects->CreateChild("Decor");
    auto* toggler = n->AddComponent<ToggleAllMeshRenderers>();
    toggler->HideOnPlay = true;
    auto* on = n->AddComponent<tw::MeshRenderer>();
    auto* off = n->CreateChild("Lid")->AddComponent<tw::MeshRenderer>();
    // One renderer starts on and one off, which tells flipping each of them from setting them all
    // to the same state.
    off->SetEnabled(false);
    tw::Node* hidden = n->CreateChild("Hidden");
    auto* inactive = hidden->AddComponent<tw::MeshRenderer>();
    hidden->SetActive(false);
    level.Start();
    EXPECT_FALSE(on->Enabled());
    EXPECT_TRUE(off->Enabled());
    EXPECT_TRUE(inactive->Enabled()) << "inactive nodes are left alone";
    // Changing the field is the request, and the next frame acts on it by flipping each renderer
    // back.
    toggler->ToggleMeshes = true;
    level.Frame();
    EXPECT_TRUE(on->Enabled());
    EXPECT_FALSE(off->Enabled());
    // The field still holds true here, so a toggler that went by its value instead of its change
    // would flip again.
    level.Frame();
    EXPECT_TRUE(on->Enabled()) << "once per change";
}

}  // namespace
}  // namespace tw::test::ball

/*
 * Runs short physics simulations to check how contraptions push, kick and turn bodies. A test
 * builds a level in code, sets component fields and wires inputs, calls Start, and only then
 * places the ball, works the finger or signal and steps time with Frame or Seconds. Results are
 * read back as positions, velocities and hinge angles and compared with values worked out from
 * force, mass and step length. The two rigs extend the level with a ready pad and a ball without
 * gravity, so a change in its x velocity measures the pad alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "contraptions/AddForceInDirection.h"
#include "contraptions/AddForceToJoint.h"
#include "contraptions/AutoHingeRotate.h"
#include "contraptions/AutoRotateRigidbody.h"
#include "contraptions/Magnet.h"
#include "contraptions/MotorizeHingeSpring.h"
#include "contraptions/PulseInDirection.h"
#include "input/FingerTimer.h"
#include "input/FixedInput.h"
#include "level/TriggerZone.h"
#include "platform/os/Log.h"
#include "platform/physics/HingeJoint.h"
#include "platform/scene/Node.h"
#include "support/BallLevel.h"

namespace tw::test::ball {
namespace {

// The pull at which a magnet exactly balances gravity on the ball. The magnet cases are multiples
// of it: 1.2 leaves a fifth of the weight to spare, 0.8 falls a fifth short.
constexpr float kWeight = BallLevel::kBallMass * 9.81f;  // N

// A trigger volume at `at` with a TriggerZone and the reactor R.
template <class R>
R* Zone(BallLevel& level, const char* name, const glm::vec3& at, const glm::vec3& size) {
    // The trigger zone and the reactor share one node, so a test holding the returned reactor can
    // still reach its zone through GetComponent.
    tw::Node* n = level.Box(name, at, size, true);
    n->AddComponent<TriggerZone>();
    return n->AddComponent<R>();
}

// Lets the ball into a 20 cm cube by different routes and looks again after 2 s. A pull above the
// ball's weight must have brought it to rest at the centre; a weaker one must have let it drop out
// below.
TEST(Magnet, HoldsTheBallAtRestAtItsCentreOnlyWhenItOutpullsGravity) {
    struct Case {
        // The entry text only labels failures. `from` is an offset from the magnet's centre, not a
        // world position, and `launch` is the velocity given one frame after the ball is placed.
        const char* entry;
        glm::vec3 from, launch;
        float force;
        bool held;
    };
    // The side throw starts outside the cube, 5 cm from the face at x = -0.1. At 0.6 m/s it gets
    // there in at most 0.083 s and falls about 3.4 cm on the way, from 2 cm above the centre to
    // about 1.4 cm below, so it still meets the face.
    const Case cases[] = {
        {"dropped in", {0.003f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f}, 2.0f * kWeight, true},
        {"thrown in from the side", {-0.15f, 0.02f, 0.0f}, {0.6f, 0.0f, 0.0f}, 1.2f * kWeight, true},
        {"dropped in, strong", {0.0f, 0.1f, 0.01f}, {0.0f, 0.0f, 0.0f}, 30.0f * kWeight, true},
        {"dropped in, weaker than gravity", {0.003f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.8f * kWeight, false},
    };
    for (const Case& c : cases) {
        BallLevel level;
        const glm::vec3 centre{0.0f, 0.3f, 0.0f};
        Magnet* magnet = Zone<Magnet>(level, "Magnet", centre, {0.2f, 0.2f, 0.2f});
        magnet->Forcefactor = c.force;
        level.Start();
        level.PlaceBall(centre + c.from);
        level.Frame();
        level.ballRb->SetVelocity(c.launch);
        level.Seconds(2.0f);
        const glm::vec3 p = level.ballNode->Position();
        if (c.held) {
            // Position and speed are both checked because a ball swinging through the centre would
            // pass the first test alone, and one pausing at the end of a swing the second alone.
            EXPECT_LT(glm::distance(p, centre), 1e-4f) << c.entry;
            EXPECT_LT(glm::length(level.ballRb->Velocity()), 1e-3f) << c.entry;
        } else {
            // Free fall covers about 19.6 m in 2 s, so 1 m is a loose bound that leaves room for
            // the magnet slowing the ball on its way through.
            EXPECT_LT(p.y, centre.y - 1.0f) << c.entry << ": the ball falls through";
        }
    }
}

TEST(Magnet, StopsTheBallOnEntryThenPullsAtFullStrengthAndNowhereAtTheVeryCentre) {
    BallLevel level;
    Magnet* magnet = Zone<Magnet>(level, "Magnet", {0.0f, 0.3f, 0.0f}, {0.2f, 0.2f, 0.2f});
    const TriggerZone* zone = magnet->GetComponent<TriggerZone>();
    magnet->Forcefactor = 0.1f;
    // With gravity off, the velocity gained after the stop comes from the magnet alone and can be
    // compared with a single step of its force.
    level.ballRb->UseGravity = false;
    level.Start();
    level.PlaceBall({-0.3f, 0.3f, 0.0f});
    level.Frame();
    level.ballRb->SetVelocity({1.0f, 0.0f, 0.0f});
    // The frame in which it crosses into the volume ends with the ball at rest there.
    for (int i = 0; i < 20 && !zone->IsOccupied; ++i)
        level.Frame();
    // The loop also ends when its 20 frames run out. Without this stop, the checks below would
    // measure a ball that never reached the magnet.
    ASSERT_TRUE(zone->IsOccupied);
    EXPECT_LT(glm::length(level.ballRb->Velocity()), 1e-6f);
    level.Frame();
    // Far from the centre the pull does not weaken: Forcefactor / m for one step, towards the centre.
    EXPECT_NEAR(level.ballRb->Velocity().x, 0.1f / BallLevel::kBallMass * BallLevel::kStep, 1e-4f);

    // At the exact centre the direction to the centre has zero length, and normalising it would
    // give NaN. The comparisons are exact on purpose: NaN equals nothing, so both it and the
    // slightest pull would fail.
    level.PlaceBall({0.0f, 0.3f, 0.0f});
    level.Frame(5);
    EXPECT_EQ(level.ballNode->Position(), glm::vec3(0.0f, 0.3f, 0.0f));
    EXPECT_EQ(level.ballRb->Velocity(), glm::vec3(0.0f));
}

// A pusher pad whose forward axis is +x, around a weightless ball.
struct PusherRig : BallLevel {
    AddForceInDirection* pusher = nullptr;
    static constexpr float kForce = 0.01f;
    PusherRig() {
        pusher = Zone<AddForceInDirection>(*this, "Pusher", {0.0f, 0.3f, 0.0f},
                                           {0.2f, 0.2f, 1.0f});  // turned: 1 m along x
        // A quarter turn about y carries the pad's local z onto world +x. The 1 m side then spans
        // x from -0.5 to 0.5, and forward pushes show up in Vx.
        pusher->GetNode()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        pusher->Force = kForce;
        ballRb->UseGravity = false;
    }
    // Call this after the pad's fields and wires are set, since it starts the level. The ball
    // begins 10 cm inside the left end, which leaves 90 cm of pad ahead of it.
    void StartWithBall() {
        Start();
        PlaceBall({-0.4f, 0.3f, 0.0f});
        Frame(2);
    }
    float Vx() const { return ballRb->Velocity().x; }
};

TEST(AddForceInDirection, FingerModePushesWithTheFillOnlyWhileHeld) {
    PusherRig r;
    auto* timer = r.objects->CreateChild("Timer")->AddComponent<FingerTimer>();
    r.Wire(r.pusher->Source, timer);
    r.StartWithBall();
    r.Frame(10);
    EXPECT_EQ(r.Vx(), 0.0f) << "no push before the finger is down";
    r.Tap();
    r.Seconds(0.5f);
    // A push of Force·Output with the output rising linearly: Force/m · t²/2, give or take a step.
    const float expected = PusherRig::kForce / BallLevel::kBallMass * 0.5f * 0.5f * 0.5f;
    // The tolerance is two steps of the strongest push reached, half of Force because the output
    // is about 0.5 after half a second. It covers the finger's timing falling a step or so either
    // side.
    EXPECT_NEAR(r.Vx(), expected, PusherRig::kForce / BallLevel::kBallMass * 0.5f * 2 * BallLevel::kStep);
    r.Release();
    const float atRelease = r.Vx();
    // Output must still be well above zero here. Had it already drained, the unchanged speed below
    // would prove nothing, because a push that merely followed the source would have stopped too.
    ASSERT_GT(timer->Output, 0.3f) << "the source is still emptying";
    r.Frame(5);
    EXPECT_FLOAT_EQ(r.Vx(), atRelease) << "releasing stops the push at once";
}

// The push is scaled by 1 - 2 * Output: an output of 0.25 gives half the force forward, 0.5 gives
// none, and 1 gives the full force backward.
TEST(AddForceInDirection, AutoReverseOnHoldTurnsThePushAroundAtTheMiddle) {
    struct Case {
        float output;
        float forceFactor;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.5f, 0.0f}, Case{1.0f, -1.0f}, Case{0.25f, 0.5f}}) {
        PusherRig r;
        r.pusher->Auto = true;
        r.pusher->ReverseOnHold = true;
        InputSource* signal = Signal(r);
        signal->Output = c.output;
        r.Wire(r.pusher->Source, signal);
        r.StartWithBall();
        // StartWithBall has already run two frames in which the pad may have pushed the ball, so
        // only the gain over the next ten steps is compared.
        const float before = r.Vx();
        r.Frame(10);
        const float dv = PusherRig::kForce * c.forceFactor / BallLevel::kBallMass * 10 * BallLevel::kStep;
        EXPECT_NEAR(r.Vx() - before, dv, 1e-4f) << "output " << c.output;
    }
}

TEST(AddForceInDirection, ReversingWithoutAutoIsAWiringErrorNamedAtPrepare) {
    PusherRig r;
    r.pusher->ReverseOnHold = true;
    // The capture has to exist before Start, because the error is logged while the level starts.
    // The expected text is matched as it stands, with the node's name running straight into the
    // message.
    tw::LogCapture log;
    r.Start();
    EXPECT_EQ(log.Count("<color=red>PusherMUST be set to Auto if it's reversable on hold"), 1u);
}

// A pulse pad facing +x, wide enough that the slow kicks keep the ball inside.
struct PulseRig : BallLevel {
    PulseInDirection* pad = nullptr;
    static constexpr float kImpulse = 0.0002f;                       // N·s
    static constexpr float kKick = kImpulse / BallLevel::kBallMass;  // m/s
    PulseRig() {
        pad = Zone<PulseInDirection>(*this, "Pad", {0.0f, 0.3f, 0.0f},
                                     {0.2f, 0.2f, 1.0f});  // turned: 1 m along x
        pad->GetNode()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        // Force on this pad is an impulse in N·s that changes the speed once, by impulse / mass,
        // unlike the pusher's Force, which acts over time.
        pad->Force = kImpulse;
        ballRb->UseGravity = false;
    }
    void StartWithBall() {
        Start();
        PlaceBall({0.0f, 0.3f, 0.0f});
        Frame(2);
    }
    // Net kicks, with sign: one forward and one back read 0, and a single backward kick reads -1.
    float Kicks() const { return ballRb->Velocity().x / kKick; }
};

TEST(PulseInDirection, ThresholdModeKicksOncePerHoldAfterTheCrossing) {
    PulseRig r;
    auto* timer = r.objects->CreateChild("Timer")->AddComponent<FingerTimer>();
    timer->EmptySpeed = 5.0f;
    r.pad->UseInputTheshold = true;
    r.pad->PulseOnDown = true;
    r.pad->FillThreshold = 0.8f;
    r.Wire(r.pad->InputSource, timer);
    r.StartWithBall();
    r.Tap();
    // The timer fills by 1 per second, so the output is about 0.7 here and about 0.9 after the
    // next 0.2 s, on either side of the 0.8 threshold. The second hold lasts a full second, long
    // enough to cross it even from empty.
    r.Seconds(0.7f);
    EXPECT_NEAR(r.Kicks(), 0.0f, 1e-3f) << "below the threshold";
    r.Seconds(0.2f);
    EXPECT_NEAR(r.Kicks(), 1.0f, 1e-3f) << "past 0.8";
    r.Seconds(1.0f);
    EXPECT_NEAR(r.Kicks(), 1.0f, 1e-3f) << "holding on gives no more";
    r.Release();
    r.Seconds(0.3f);
    r.Tap();
    r.Seconds(1.0f);
    EXPECT_NEAR(r.Kicks(), 2.0f, 1e-3f) << "the release re-armed it";
}

TEST(PulseInDirection, EventModeKicksForwardOnTapAndBackOnReleaseReversible) {
    for (const bool reverse : {false, true}) {
        PulseRig r;
        r.pad->PulseOnDown = true;
        r.pad->PulseOnUp = true;
        r.pad->Reverse = reverse;
        r.StartWithBall();
        const float sign = reverse ? -1.0f : 1.0f;
        r.Tap();
        EXPECT_NEAR(r.Kicks(), sign, 1e-3f) << "reverse " << reverse;
        r.Release();
        // A second release without a tap between must not kick. If both counted, the reading would
        // be one kick the wrong way instead of 0.
        r.Release();
        EXPECT_NEAR(r.Kicks(), 0.0f, 1e-3f) << "reverse " << reverse;
    }
}

// A 10 cm arm hinged at one end about z, with a strong motor.
tw::HingeJoint* Wheel(BallLevel& level, const char* name, float z) {
    tw::Node* n = level.objects->CreateChild(name);
    // The node sits at the arm's middle, and the anchor 5 cm to its left puts the hinge at x = 0,
    // y = 0.5. Gravity and angular drag are off so that they do not disturb the speed the motor
    // reaches.
    n->SetPosition({0.05f, 0.5f, z});
    auto* rb = n->AddComponent<tw::RigidBody>();
    rb->Mass = 0.05f;
    rb->UseGravity = false;
    rb->AngularDrag = 0.0f;
    n->AddComponent<tw::BoxCollider>()->Size = {0.1f, 0.01f, 0.01f};
    auto* hinge = n->AddComponent<tw::HingeJoint>();
    hinge->Anchor = {-0.05f, 0.0f, 0.0f};
    hinge->Axis = {0.0f, 0.0f, 1.0f};
    hinge->UseMotor = true;
    hinge->MotorForce = 2.0f;
    return hinge;
}

// The motor's target is (2 * Output - 1) * Speed, with the output capped at 1: 0.25 gives -0.5 *
// 90 = -45 degrees per second, and 1.7 gives 90, the same as 1. Keep the order of the cases, since
// a free-spinning motor does not brake: going from -90 to -45 would leave the wheel too fast.
TEST(AddForceToJoint, SignalTurnsTheHingeBackwardStillOrForwardAtSpeed) {
    BallLevel level;
    tw::HingeJoint* hinge = Wheel(level, "Wheel", 0.0f);
    hinge->MotorFreeSpin = true;
    auto* driver = hinge->GetNode()->AddComponent<AddForceToJoint>();
    driver->Speed = 90.0f;
    InputSource* signal = Signal(level);
    level.Wire(driver->InputSource, signal);
    level.Start();
    struct Case {
        float output;
        float velocity;
    };
    // Each target lies beyond the last in its direction, so the free-spinning motor always drives.
    for (const Case c :
         {Case{0.5f, 0.0f}, Case{0.25f, -45.0f}, Case{0.0f, -90.0f}, Case{1.0f, 90.0f}, Case{1.7f, 90.0f}}) {
        signal->Output = c.output;
        // One frame is enough for the signal to reach the motor's settings. The wheel itself needs
        // the 20 frames further down to come up to speed.
        level.Frame();
        EXPECT_FLOAT_EQ(hinge->MotorTargetVelocity, c.velocity) << "output " << c.output;
        EXPECT_FLOAT_EQ(hinge->MotorForce, 2.0f) << "the authored force is kept";
        EXPECT_TRUE(hinge->MotorFreeSpin) << "and so is free spin";
        level.Frame(20);
        EXPECT_NEAR(hinge->Velocity(), c.velocity, 1.0f) << "output " << c.output;
    }
}

TEST(AutoHingeRotate, TurnsAtSpeedOnceTheLevelIsPowered) {
    BallLevel level;
    tw::HingeJoint* hinge = Wheel(level, "Wheel", 0.0f);
    hinge->MotorTargetVelocity = 500.0f;  // authored, but held still at Prepare
    auto* rotor = hinge->GetNode()->AddComponent<AutoHingeRotate>();
    // Far from the authored 500, so a final speed near 120 shows that the rotor's own Speed is
    // driving the hinge.
    rotor->Speed = 120.0f;
    auto* fixed = level.objects->CreateChild("Fixed")->AddComponent<FixedInput>();
    level.Wire(rotor->FixedInput, fixed);
    tw::LogCapture log;
    level.Start();
    EXPECT_EQ(log.Count("preactivated"), 1u);
    level.Seconds(0.5f);
    EXPECT_NEAR(hinge->Velocity(), 120.0f, 2.0f);
}

TEST(MotorizeHingeSpring, MotorRunsOnlyWhileTheFingerIsDown) {
    BallLevel level;
    tw::HingeJoint* hinge = Wheel(level, "Flipper", 0.0f);
    // Wheel turns the motor on, so it is switched off here to let the test see the finger switch
    // it on. At 200 degrees per second the 60 degree limit is 0.3 s away, within the 0.5 s hold.
    hinge->UseMotor = false;
    hinge->MotorTargetVelocity = 200.0f;
    hinge->UseSpring = true;
    hinge->Spring = 0.3f;
    hinge->Damper = 0.01f;
    hinge->SetLimits(true, 0.0f, 60.0f);
    hinge->GetNode()->AddComponent<MotorizeHingeSpring>();
    level.Start();
    level.Frame(5);
    EXPECT_FALSE(hinge->UseMotor);
    EXPECT_NEAR(hinge->Angle(), 0.0f, 0.5f);
    level.Tap();
    level.Seconds(0.5f);
    EXPECT_TRUE(hinge->UseMotor);
    EXPECT_NEAR(hinge->Angle(), 60.0f, 2.0f) << "thrown up to its limit";
    level.Release();
    level.Seconds(1.0f);
    EXPECT_FALSE(hinge->UseMotor);
    EXPECT_NEAR(hinge->Angle(), 0.0f, 2.0f) << "the spring brings it back";
}

TEST(MotorizeHingeSpring, FlipperDrivenByTheFingerThrowsTheBall) {
    BallLevel level;
    // An 8 cm paddle hinged at its left end, sprung down onto its lower stop, flipping up to 50 degrees.
    tw::Node* paddle = level.objects->CreateChild("Flipper");
    paddle->SetPosition({0.04f, 0.1f, 0.0f});
    auto* rb = paddle->AddComponent<tw::RigidBody>();
    rb->Mass = 0.03f;
    // Deeper than the paddle looks (its top is the paddle's face): a face that moves further in one step
    // than the ball's radius plus half the collider's depth would pass through the ball.
    auto* collider = paddle->AddComponent<tw::BoxCollider>();
    collider->Size = {0.08f, 0.03f, 0.03f};
    // The collider's top lies at -0.01 + 0.015 = 0.005 above the node. With the node at y = 0.1
    // the face is at 0.105, the height used below to set the ball down on it.
    collider->Center = {0.0f, -0.01f, 0.0f};
    auto* hinge = paddle->AddComponent<tw::HingeJoint>();
    hinge->Anchor = {-0.04f, 0.0f, 0.0f};
    hinge->Axis = {0.0f, 0.0f, 1.0f};
    hinge->UseSpring = true;
    hinge->Spring = 0.04f;
    hinge->Damper = 0.0005f;
    // The target lies 10 degrees beyond the lower limit of 0, so the spring still presses the
    // paddle onto its stop when it rests there.
    hinge->SpringTargetPosition = -10.0f;
    hinge->SetLimits(true, 0.0f, 50.0f);
    // 720 degrees per second is about 12.6 rad/s. The ball lies 5 cm from the hinge, where the
    // face then moves at about 0.63 m/s, a little above the 0.5 m/s asked for below.
    hinge->SetMotor(tw::JointMotor{720.0f, 0.5f, false});
    paddle->AddComponent<MotorizeHingeSpring>();
    level.Start();
    level.Seconds(0.3f);  // the paddle settles on its stop
    level.PlaceBall({0.05f, 0.105f + BallLevel::kBallRadius, 0.0f});
    level.Seconds(0.3f);
    const glm::vec3 rest = level.ballNode->Position();
    ASSERT_NEAR(rest.y, 0.105f + BallLevel::kBallRadius, 0.0005f) << "the ball lies on the paddle";
    level.Tap();
    float peak = rest.y, rising = 0.0f;
    // The highest values over all 25 frames are kept, because the ball may already be slowing or
    // falling by the last one.
    for (int i = 0; i < 25; ++i) {
        level.Frame();
        peak = std::max(peak, level.ballNode->Position().y);
        rising = std::max(rising, level.ballRb->Velocity().y);
    }
    EXPECT_GT(rising, 0.5f) << "thrown by the paddle";
    EXPECT_GT(peak - rest.y, 0.03f) << "up into the air";
    EXPECT_NEAR(hinge->Angle(), 50.0f, 2.0f);
    level.Release();
    level.Seconds(0.6f);  // before the ball comes down again
    EXPECT_NEAR(hinge->Angle(), 0.0f, 1.0f) << "back on its stop";
}

// The turn of `body` from `start` about +z, degrees (−180..180).
float TurnAboutZ(const tw::RigidBody& body, const glm::quat& start) {
    // The turn since `start`, taken in world axes. A turn by an angle a about z has z = sin(a/2)
    // and w = cos(a/2), so 60 degrees gives 0.5 and 0.866, atan2 returns 30 degrees, and doubling
    // restores 60. This holds only while the body turns about z alone.
    const glm::quat d = body.Rotation() * glm::inverse(start);
    return glm::degrees(2.0f * std::atan2(d.z, d.w));
}

// The turn rate is -Speed * fixed, times a factor set by the mode: 1 for Auto, the input for
// TurnOnHold, and 2 * input - 1 for ReverseOnHold. Reverse flips the sign. For example, TurnOnHold
// with input 0.25 gives -60 * 0.25 = -15 degrees per second.
TEST(AutoRotateRigidbody, ModesAndDirectionSetTheTurn) {
    using M = AutoRotateRigidbody::InputMode;
    struct Case {
        M mode;
        float fixed, input;
        bool reverse;
        float degreesPerSecond;
    };
    const Case cases[] = {
        {M::Auto, 1.0f, 0.0f, false, -60.0f},  // a positive speed turns by a negative angle
        {M::Auto, 1.0f, 0.0f, true, 60.0f},
        {M::Auto, 0.5f, 1.0f, false, -30.0f},
        {M::TurnOnHold, 1.0f, 0.25f, false, -15.0f},
        {M::ReverseOnHold, 1.0f, 0.0f, false, 60.0f},
        {M::ReverseOnHold, 1.0f, 1.0f, false, -60.0f},
        {M::ReverseOnHold, 1.0f, 0.5f, false, 0.0f},
    };
    for (const Case& c : cases) {
        BallLevel level;
        tw::Node* n = level.objects->CreateChild("Arm");
        n->SetPosition({0.0f, 0.3f, 0.0f});
        auto* rb = n->AddComponent<tw::RigidBody>();
        rb->IsKinematic = true;
        n->AddComponent<tw::BoxCollider>()->Size = {0.1f, 0.01f, 0.01f};
        auto* arm = n->AddComponent<AutoRotateRigidbody>();
        arm->Speed = 60.0f;
        arm->AxisOfRotation = {0.0f, 0.0f, 2.0f};  // its length does not matter
        arm->Mode = c.mode;
        arm->Reverse = c.reverse;
        InputSource* fixed = Signal(level, "Fixed");
        InputSource* input = Signal(level, "Input");
        fixed->Output = c.fixed;
        input->Output = c.input;
        level.Wire(arm->FixedInput, fixed);
        level.Wire(arm->InputSource, input);
        level.Start();
        const glm::quat start = rb->Rotation();
        level.Seconds(1.0f);
        EXPECT_NEAR(TurnAboutZ(*rb, start), c.degreesPerSecond, 0.01f)
            << "mode " << static_cast<int>(c.mode) << " input " << c.input << " reverse " << c.reverse;
        // The field holds the rate before Reverse and the final negation are applied. The first
        // two cases turn by -60 and 60, yet both report 60; ReverseOnHold with no input reports
        // -60, so the input's sign is included.
        EXPECT_NEAR(arm->angularVelocity, c.degreesPerSecond * (c.reverse ? 1.0f : -1.0f), 1e-4f);
        EXPECT_FALSE(rb->UseGravity);
        EXPECT_EQ(rb->CollisionMode, tw::CollisionDetection::ContinuousSpeculative);
    }
}

TEST(AutoRotateRigidbody, TurnsAboutItsOwnAxisAndRidesOnItsParent) {
    BallLevel level;
    tw::Node* carrier = level.objects->CreateChild("Carrier");
    // The arm is given no position of its own, so it can match the carrier's place at the end only
    // by following it.
    carrier->SetPosition({0.2f, 0.2f, 0.0f});
    auto* parent = carrier->AddComponent<tw::RigidBody>();
    parent->IsKinematic = true;
    tw::Node* n = level.objects->CreateChild("Arm");
    n->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // its z axis is world −y
    auto* rb = n->AddComponent<tw::RigidBody>();
    rb->IsKinematic = true;
    auto* arm = n->AddComponent<AutoRotateRigidbody>();
    arm->Speed = 90.0f;
    arm->Reverse = true;
    InputSource* fixed = Signal(level, "Fixed");
    fixed->Output = 1.0f;
    level.Wire(arm->FixedInput, fixed);
    arm->LockToParent = true;
    level.Wire(arm->Parent, parent);
    tw::LogCapture log;
    level.Start();
    const glm::vec3 right = n->Right();
    level.Seconds(1.0f);
    EXPECT_LT(glm::distance(n->Position(), carrier->Position()), 1e-5f);
    // 90 degrees about its own z (world −y), right-handed: its x axis turns from world +x to world +z.
    const glm::vec3 expected = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)) * right;
    // Both vectors have unit length, so the dot product reaches 1 only when they point the same
    // way. The tolerance of 1e-5 allows an error of about a quarter of a degree.
    EXPECT_NEAR(glm::dot(n->Right(), expected), 1.0f, 1e-5f);
    EXPECT_EQ(log.Count("no fixed input assigned!!!!"), 0u);
}

}  // namespace
}  // namespace tw::test::ball

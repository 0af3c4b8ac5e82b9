/*
 * Tries the showcase scene's contraptions by simulated play in steps of 0.02 seconds. The
 * behaviour tests each build a fresh Showcase and run it for a second so the ball settles in the
 * cup, then move the ball or work the finger and read back positions, speeds and angles. The game
 * advances through Frames, which Press, Lift and PutBall also call, so the order of presses,
 * frames and reads decides what a test sees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "audio/BallSounds.h"
#include "audio/CheckIfRolling.h"
#include "contraptions/WaveBridge.h"
#include "input/FingerTimer.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/SceneCore.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "support/GameRig.h"
#ifdef TW_COUNT_ALLOCATIONS
#include "support/alloc/AllocationCounter.h"
#endif

namespace {

// content/scenes/showcase.json played as `trundleworks --solo` plays it, headless, with the sound engine
// on its manual device: one of every contraption prefab, each tried with the ball put beside it.
struct Showcase {
    tw::test::GameRig rig;
    // These pointers look into the rig and stay null when the scene does not open.
    tw::World* world = nullptr;
    tw::Scene* scene = nullptr;
    BallCore* ball = nullptr;

    Showcase() : rig(tw::test::GameRig::Solo("scenes/showcase.json"), 0.02f) {
        tw::Screen::Set(450, 800, 167.0f);
        // A constructor cannot use ASSERT, so the failure is recorded here and the early return
        // leaves the pointers null for a test to check.
        EXPECT_TRUE(rig.Ok()) << "scenes/showcase.json does not open";
        if (!rig.Ok()) return;
        world = &rig.World();
        scene = world->Scenes().front().get();
        ball = world->FindObjectOfType<BallCore>();
    }
    void Frames(int n) { rig.Frames(n); }
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 15 for 0.3 seconds still
    // gives 15 frames instead of 14.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    void Press() {
        // The press takes effect in the frame run here, so Press followed by Seconds(0.4f) holds
        // the finger for 21 frames, not 20.
        tw::Input::Press(tw::PointerSource::Touch, {225.0f, 400.0f});
        Frames(1);
    }
    void Lift() {
        tw::Input::Release(tw::PointerSource::Touch, {225.0f, 400.0f});
        Frames(1);
    }
    // A node by name (prefab instances are named by their ids); fails the test when there is none.
    tw::Node* Find(std::string_view name) const {
        // Each root is compared before its descendants are searched, and the first match wins when
        // names repeat.
        for (size_t i = 0; i < scene->RootCount(); ++i)
            if (tw::Node* n =
                    scene->Root(i)->Name == name ? scene->Root(i) : scene->Root(i)->FindDescendant(name))
                return n;
        // ADD_FAILURE lets the test carry on, so a node still has to be returned. The static one
        // outlives the call and is shared by every failed search.
        ADD_FAILURE() << "no node " << name;
        static tw::Node none("none");
        return &none;
    }
    tw::RigidBody* BallBody() const { return ball->BallObj->Rb.Get(); }
    glm::vec3 BallAt() const { return ball->CurrentPos(); }
    void PutBall(const glm::vec3& at) {
        ball->MoveRb(at);
        Frames(1);
    }
};

TEST(ShowcaseScene, LoadsCleanlyAndSpawnsTheBallInThePlunger) {
    // The capture is created before the scene so that messages logged while loading are counted
    // too.
    tw::LogCapture log;
    Showcase s;
    ASSERT_NE(s.scene, nullptr);
    s.Seconds(1.0f);
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0u);
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Warning), 0u);
    for (const auto& line : log.Lines())
        if (line.level > tw::LogLevel::Info) ADD_FAILURE() << line.text;
    ASSERT_NE(s.ball, nullptr);
    EXPECT_TRUE(s.ball->IsPresent);
    EXPECT_NEAR(glm::distance(s.BallAt(), glm::vec3(-0.14f, 0.0075f, 0.0f)), 0.0f, 0.004f) << "in the cup";
}

TEST(ShowcaseScene, ChargedPlungerFiresOnReleaseWithTheCharge) {
    Showcase s;
    s.Seconds(1.0f);
    s.Press();
    s.Seconds(0.4f);  // about half charged
    // Read before Lift, because the frame that Lift runs already fires the plunger. The bounds
    // keep the charge well away from empty and full, so the speed check below depends on it.
    const float charge = s.Find("Charge")->GetComponent<FingerTimer>()->Output;
    ASSERT_GT(charge, 0.3f);
    ASSERT_LT(charge, 0.7f);
    // Lift runs one frame, so the velocity read next is that of the release step. With a charge of
    // 0.5 the expected speed is 1.75 * 0.5 - 0.196, about 0.68.
    s.Lift();
    // The impulse over the mass, less the release step's gravity.
    EXPECT_NEAR(s.BallBody()->Velocity().y, 0.035f / 0.02f * charge - 9.81f * 0.02f, 0.1f);
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        s.Frames(1);
        peak = std::max(peak, s.BallAt().y);
    }
    EXPECT_GT(peak, 0.03f);
    s.Seconds(1.0f);
    EXPECT_NEAR(s.BallAt().x, -0.14f, 0.01f) << "straight up and back into the cup";
}

TEST(ShowcaseScene, FlipperThrowsTheBallAndSprungBack) {
    Showcase s;
    s.Seconds(1.0f);
    tw::HingeJoint* hinge = s.Find("flipper")->GetComponent<tw::HingeJoint>();
    s.PutBall({0.01f, 0.045f + 0.0075f, 0.0f});
    s.Seconds(0.2f);
    // Taken once the ball has settled on the flipper, so the rise is not measured from the height
    // it was dropped at.
    const float rest = s.BallAt().y;
    s.Press();
    float rise = 0.0f;
    // The finger stays down for these 20 frames, and the hinge is read before Lift, while it
    // should still be at its raised angle.
    for (int i = 0; i < 20; ++i) {
        s.Frames(1);
        rise = std::max(rise, s.BallAt().y - rest);
    }
    EXPECT_GT(rise, 0.03f);
    EXPECT_NEAR(hinge->Angle(), 50.0f, 2.0f);
    s.Lift();
    s.Seconds(0.4f);
    EXPECT_NEAR(hinge->Angle(), 0.0f, 2.0f);
}

TEST(ShowcaseScene, MagnetHoldsTheBallAtItsCentre) {
    Showcase s;
    s.Seconds(1.0f);
    s.PutBall({0.11f, 0.5f, 0.0f});  // above the field: falls in
    s.Seconds(2.0f);
    const glm::vec3 centre = s.Find("magnet")->Position();
    // Distance alone could pass for a ball flying through the centre, so the speed must be near
    // zero as well.
    EXPECT_LT(glm::distance(s.BallAt(), centre), 0.001f);
    EXPECT_LT(glm::length(s.BallBody()->Velocity()), 0.01f);
}

TEST(ShowcaseScene, PusherPadPushesAlongItsArrowOnlyWhileHeld) {
    Showcase s;
    s.Seconds(1.0f);
    s.PutBall({0.05f, 0.15f + 0.0075f, 0.0f});
    s.Seconds(0.3f);
    // The baseline without a finger: the ball hardly drifts either way, so the speed gained below
    // comes from the press.
    EXPECT_LT(std::abs(s.BallBody()->Velocity().x), 0.02f);
    s.Press();
    s.Seconds(0.3f);
    EXPECT_GT(s.BallBody()->Velocity().x, 0.2f);
    s.Lift();
}

TEST(ShowcaseScene, PulsePadKicksTheBallUpAndRightOnATap) {
    Showcase s;
    s.Seconds(1.0f);
    s.PutBall({0.1f, 0.28f + 0.0075f, 0.0f});
    s.Seconds(0.2f);
    s.Press();
    // Read straight after the single frame of Press, before later steps change the kick's
    // velocity.
    const glm::vec3 v = s.BallBody()->Velocity();
    EXPECT_GT(v.y, 0.3f);
    EXPECT_GT(v.x, 0.15f);
    s.Lift();
}

TEST(ShowcaseScene, SliderAndWaveBridgeFollowTheFinger) {
    Showcase s;
    s.Seconds(1.0f);
    tw::Node* slider = s.Find("slider");
    tw::Node* step = s.Find("Step3");
    auto* bridge = s.Find("bridge")->GetComponent<WaveBridge>();
    const glm::vec3 sliderRest = slider->Position();
    // The phase is sampled after a second of play and must be unchanged half a second later, which
    // shows that time alone does not move the wave.
    const float phase = bridge->Phase();
    s.Seconds(0.5f);
    EXPECT_FLOAT_EQ(bridge->Phase(), phase) << "no finger, no wave";
    s.Press();
    s.Seconds(1.2f);
    EXPECT_NEAR(slider->Position().x - sliderRest.x, 0.08f, 0.002f)
        << "half the authored range, as bodies move";
    EXPECT_GT(bridge->Phase(), phase + 3.0f);
    // The step's height relative to 0.3, the wave's middle line. Step number 3 is offset by 0.9 *
    // 3 = 2.7 in phase, so the height should be sin(2.7 + phase) divided by the flatness; a larger
    // flatness gives a lower wave.
    const float y = step->Position().y - 0.3f;
    EXPECT_NEAR(y, std::sin(0.9f * 3.0f + bridge->Phase()) / bridge->CurveFlatness(), 1e-4f);
    s.Lift();
    s.Seconds(1.2f);
    EXPECT_NEAR(slider->Position().x, sliderRest.x, 0.002f);
}

TEST(ShowcaseScene, RotatingArmTurnsOnItsOwn) {
    Showcase s;
    s.Seconds(1.0f);
    tw::Node* arm = s.Find("arm");
    const glm::quat before = arm->Rotation();
    s.Seconds(1.0f);
    // The rotation made since the first sample. Its angle about z is twice atan2(z, w), but a
    // quaternion and its negative mean the same rotation, so a quarter turn clockwise can come out
    // as -90 or 270; the remainder folds both to -90.
    const glm::quat d = arm->Rotation() * glm::inverse(before);
    const float turn = glm::degrees(2.0f * std::atan2(d.z, d.w));
    EXPECT_NEAR(std::remainder(turn, 360.0f), -90.0f, 1.0f) << "clockwise, at 90 degrees a second";
}

TEST(ShowcaseScene, TeleportSendsTheBallToItsExitAboveTheMagnet) {
    Showcase s;
    s.Seconds(1.0f);
    bool back = false;
    s.ball->IAmPresent.Subscribe(&s, [&back] { back = true; });
    s.PutBall({-0.14f, 0.6f, 0.0f});  // drops into the entrance
    // Cleared after the move, so only an event raised during the frames below counts as the
    // teleport's.
    back = false;
    // Waits at most 50 frames, one second, and stops on the frame of the event so the ball is
    // compared with the exit before it falls away.
    for (int i = 0; i < 50 && !back; ++i)
        s.Frames(1);
    ASSERT_TRUE(back);
    EXPECT_LT(glm::distance(s.BallAt(), s.Find("Exit")->Position()), 0.001f);
    s.Seconds(1.5f);
    EXPECT_LT(glm::distance(s.BallAt(), s.Find("magnet")->Position()), 0.001f) << "and falls into its field";
}

TEST(ShowcaseScene, KillZoneKillsTheBallWhichRespawnsInThePlunger) {
    Showcase s;
    s.Seconds(1.0f);
    // A count instead of a flag, so dying twice in one fall fails the test.
    int deaths = 0;
    s.ball->IAmDead.Subscribe(&s, [&deaths] { ++deaths; });
    s.PutBall({0.16f, 0.0f, 0.0f});  // beside the machine: falls into the kill zone
    s.Seconds(0.4f);
    EXPECT_EQ(deaths, 1);
    s.Seconds(1.0f);
    EXPECT_TRUE(s.ball->IsPresent);
    EXPECT_NEAR(glm::distance(s.BallAt(), glm::vec3(-0.14f, 0.0075f, 0.0f)), 0.0f, 0.004f);
}

TEST(ShowcaseScene, BallRollsAudiblyOnTheMachine) {
    Showcase s;
    s.Seconds(1.0f);
    auto* roll = s.world->FindObjectOfType<CheckIfRolling>();
    ASSERT_NE(roll, nullptr);
    EXPECT_TRUE(roll->IsGrounded()) << "resting in the cup";
    // Starts as Stopped, so the check fails if the query leaves the value untouched.
    tw::PlaybackState state = tw::PlaybackState::Stopped;
    s.world->FindObjectOfType<BallSounds>()->RollInstance().GetPlaybackState(&state);
    EXPECT_NE(state, tw::PlaybackState::Stopped);
}

#ifdef TW_COUNT_ALLOCATIONS
TEST(ShowcaseScene, SteadyFramesWithEveryContraptionRunningAllocateNothing) {
    Showcase s;
    // The finger presses and lifts every half second: the plunger charges and fires, the flipper flips,
    // the slider and the wave bridge run, the ball rolls, knocks and sounds.
    auto script = [&s](int frame) {
        // One cycle is 50 frames: down at frame 0, up at frame 25, each lasting half a second.
        if (frame % 50 == 0) tw::Input::Press(tw::PointerSource::Touch, {225.0f, 400.0f});
        if (frame % 50 == 25) tw::Input::Release(tw::PointerSource::Touch, {225.0f, 400.0f});
        s.Frames(1);
    };
    // Eight full cycles run uncounted, so that buffers can grow to their working size. Counting
    // then starts at frame 400, again the start of a cycle, and covers the same eight cycles of
    // input.
    for (int i = 0; i < 400; ++i)
        script(i);
    tw::test::AllocationScope allocations;
    for (int i = 400; i < 800; ++i)
        script(i);
    EXPECT_EQ(allocations.Count(), 0u);
}
#endif

}  // namespace

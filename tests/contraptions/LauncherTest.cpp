/*
 * Tests the launchers in a simulated level: a ball is put in a cup, a tap, release or signal asks
 * for a shot, and launch counts, times and ball velocities are compared with worked-out values.
 * LauncherRig builds the floor, cup and aim, and its StartWithBallInCup records each announced
 * launch. Launcher fields are set before the level starts unless a later change is the point of
 * the test. ScriptedLaunches plays one fixed input script, run twice to check that the physics
 * repeats exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "contraptions/Launch_AtThreshold.h"
#include "contraptions/Launch_Finger.h"
#include "contraptions/Launch_General.h"
#include "contraptions/Launch_ToTarget.h"
#include "contraptions/SplineProxFlipper.h"
#include "input/FingerTimer.h"
#include "level/TriggerZone.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "support/BallLevel.h"

namespace tw::test::ball {
namespace {

// A launcher in a 4 cm cup at the origin, its origin at the cup's centre and its target up and to the
// right at 45°, over a long floor.
template <class L>
struct LauncherRig : BallLevel {
    L* launcher = nullptr;
    TriggerZone* cup = nullptr;
    tw::Node* origin = nullptr;
    tw::Node* target = nullptr;
    std::vector<double> launches;
    std::vector<glm::vec3> launchVelocities;  // the ball's velocity as each launch is announced
    static constexpr float kThrust = 0.03f;   // N·s: 1.5 m/s each way for the 20 g ball

    LauncherRig() {
        // The floor's top face is at y 0 (−0.05 plus half of 0.1), so a ball resting on it has its
        // centre at kBallRadius.
        Box("Floor", {1.0f, -0.05f, 0.0f}, {4.0f, 0.1f, 0.2f});
        tw::Node* n = Box("Cup", {0.0f, 0.02f, 0.0f}, {0.04f, 0.04f, 0.04f});
        cup = n->AddComponent<TriggerZone>();
        launcher = n->AddComponent<L>();
        launcher->MaxThrust = kThrust;
        launcher->CoolDown = 0.5f;
        origin = n->CreateChild("Origin");
        origin->SetPosition({0.0f, 0.02f, 0.0f});
        target = n->CreateChild("Target");
        // Seen from the origin this is 0.1 right and 0.1 up, which makes the 45° aim.
        target->SetPosition({0.1f, 0.12f, 0.0f});
        Wire(launcher->LaunchOrigin, origin);
        Wire(launcher->Target, target);
    }
    void StartWithBallInCup() {
        Start();
        // The handler runs while the launch is being announced, so the recorded velocity is free
        // of the gravity and contacts of later steps.
        launcher->Launched.Subscribe(this, [this] {
            launches.push_back(world.Time().Time());
            launchVelocities.push_back(ballRb->Velocity());
        });
        PlaceBall({0.0f, kBallRadius, 0.0f});
        // The cup has to notice the ball before a tap can count, so a few steps pass first.
        Frame(5);
    }
};

TEST(Launchers, ImpulseShotLandsWhereBallisticsSay) {
    LauncherRig<Launch_Finger> r;
    r.StartWithBallInCup();
    ASSERT_TRUE(r.cup->IsOccupied);
    r.Tap();
    ASSERT_EQ(r.launches.size(), 1u);
    // An impulse of 0.03 N·s on 20 g gives 1.5 m/s along the aim; at 45° each axis gets that over
    // √2, about 1.06 m/s.
    const float v = LauncherRig<Launch_Finger>::kThrust / BallLevel::kBallMass / std::sqrt(2.0f);
    EXPECT_NEAR(r.ballRb->Velocity().x, v, 1e-3f) << "the impulse over the mass, along the aim";
    // Flight from the origin (0, 0.02) until the ball is back on the floor; then its x is the range.
    float lastX = 0.0f;
    // A rising ball also has a vertical speed above −0.01, so the landing test counts only once i
    // passes 5. The top comes after about 1.06 / 9.81 = 0.108 s, under six steps of 0.02 s; by
    // then the ball is falling, and a speed near zero or upward means it has met the floor.
    for (int i = 0; i < 100 && !(r.ballRb->Velocity().y > -0.01f && i > 5); ++i) {
        r.Frame();
        lastX = r.ballNode->Position().x;
    }
    const float g = 9.81f, h = 0.02f - BallLevel::kBallRadius;
    // The positive root of h + v·t − g·t²/2 = 0, where h is the drop from the origin to the centre
    // of a resting ball.
    const float t = (v + std::sqrt(v * v + 2 * g * h)) / g;
    // Landing is seen only at whole steps, so two steps of horizontal travel are allowed.
    EXPECT_NEAR(lastX, v * t, 2.0f * v * BallLevel::kStep);
}

TEST(Launchers, DownModeNeedsTheBallInsideAndWaitsOutItsCooldown) {
    LauncherRig<Launch_Finger> r;
    r.launcher->LaunchOrigin.Reset();  // no snapping, so the ball can be left outside
    r.Start();
    // StartWithBallInCup would put the ball inside at once, so this test starts the level and
    // records launches itself.
    r.launcher->Launched.Subscribe(&r, [&r] { r.launches.push_back(r.world.Time().Time()); });
    r.PlaceBall({0.5f, BallLevel::kBallRadius, 0.0f});
    r.Frame(3);
    r.Tap();
    r.Release();
    EXPECT_TRUE(r.launches.empty()) << "ball outside the cup";
    r.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    r.Frame(3);
    r.Tap();
    r.Release();
    ASSERT_EQ(r.launches.size(), 1u);
    // The first shot carried the ball away. It goes back into the cup so that only the cooldown
    // can stop the next tap.
    r.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    r.Frame(3);
    r.Tap();
    r.Release();
    EXPECT_EQ(r.launches.size(), 1u) << "cooling down";
    r.Seconds(0.5f);
    r.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    r.Frame(3);
    r.Tap();
    EXPECT_EQ(r.launches.size(), 2u);
}

TEST(Launchers, UpModeFiresOnReleaseWithTheChargedStrength) {
    LauncherRig<Launch_Finger> r;
    tw::Node* sourceNode = r.objects->CreateChild("Charge");
    auto* charge = sourceNode->AddComponent<FingerTimer>();
    r.launcher->OnUpOrDown = Launch_Finger::FingerValue::Up;
    r.Wire(r.launcher->InputSource, charge);
    r.StartWithBallInCup();
    r.Tap();
    r.Seconds(0.5f);  // half the fill time of a linear FingerTimer at speed 1
    // Read before the release, as this is the strength the shot must have.
    const float charged = charge->Output;
    ASSERT_NEAR(charged, 0.5f, 0.03f);
    r.Release();
    ASSERT_EQ(r.launches.size(), 1u);
    const float full = LauncherRig<Launch_Finger>::kThrust / BallLevel::kBallMass;
    // The velocity noted at the announcement is used because gravity would already have changed
    // the ball's speed a step later.
    EXPECT_NEAR(glm::length(r.launchVelocities[0]), full * charged, 1e-3f);
}

TEST(Launchers, UpModeWithoutASourceSaysSoAndIgnoresReleases) {
    LauncherRig<Launch_Finger> r;
    r.launcher->OnUpOrDown = Launch_Finger::FingerValue::Up;
    // Capturing begins before the level starts, since the warning is expected during start-up,
    // ahead of any tap.
    tw::LogCapture log;
    r.StartWithBallInCup();
    EXPECT_EQ(log.Count("<color=red><b>Must assign source if finger Up!!!!!!!!!!!</b></color>"), 1u);
    r.Tap();
    r.Release();
    EXPECT_TRUE(r.launches.empty());
}

// The two finger variants share one rule; they differ in when the mode is read and how loudly a missing
// source is reported.
template <class L>
void ModeSwitchedAfterActivation(bool followsTheSwitch, tw::LogLevel warningLevel) {
    LauncherRig<L> r;
    r.launcher->OnUpOrDown = L::FingerValue::Up;
    // With no cooldown, a tap that does nothing can only be down to the mode.
    r.launcher->CoolDown = 0.0f;
    tw::LogCapture log;
    r.StartWithBallInCup();
    const char* warning = "<color=red><b>Must assign source if finger Up!!!!!!!!!!!</b></color>";
    ASSERT_EQ(log.Count(warning), 1u);
    // The count asserted above guarantees that this loop meets the warning, so the level check
    // cannot be skipped unnoticed.
    for (const tw::LogLine& line : log.Lines())
        if (line.text == warning) {
            EXPECT_EQ(line.level, warningLevel);
        }
    r.Tap();
    r.Release();
    EXPECT_TRUE(r.launches.empty()) << "mode Up without a source fires on nothing";

    // A launcher that reads the mode at each tap now fires; one that kept Up from its activation
    // still ignores the press.
    r.launcher->OnUpOrDown = L::FingerValue::Down;
    r.Tap();
    EXPECT_EQ(r.launches.size(), followsTheSwitch ? 1u : 0u);
}

TEST(Launchers, LaunchFingerKeepsTheModeOfItsActivationAndWarnsAsAnOrdinaryMessage) {
    ModeSwitchedAfterActivation<Launch_Finger>(false, tw::LogLevel::Info);
}

TEST(Launchers, LaunchToTargetReadsTheModeAtEveryTapAndWarnsAsAnError) {
    ModeSwitchedAfterActivation<Launch_ToTarget>(true, tw::LogLevel::Error);
}

TEST(Launchers, ThresholdFiresOncePerCrossingAndNotAtTheThreshold) {
    LauncherRig<Launch_AtThreshold> r;
    auto* signal = r.objects->CreateChild("Signal")->AddComponent<InputSource>();
    r.Wire(r.launcher->InputSource, signal);
    r.launcher->Threshold = 0.5f;
    r.launcher->CoolDown = 0.0f;
    r.launcher->MaxThrust = 0.0f;  // fire in place: the ball stays in the cup
    r.StartWithBallInCup();
    // 0.5 equals the threshold and does not fire, the first 0.8 does, and the repeats stay above
    // it without firing. The drop back to 0.5 re-arms the launcher, so the first 0.9 makes the
    // second launch.
    const float script[] = {0.5f, 0.8f, 0.8f, 0.8f, 0.5f, 0.9f, 0.9f};
    for (float v : script) {
        signal->Output = v;
        r.Frame();
    }
    EXPECT_EQ(r.launches.size(), 2u);
}

TEST(Launchers, TargetAtTheOriginGivesNoImpulseButStillLaunchesAndCoolsDown) {
    LauncherRig<Launch_General> r;
    // Both nodes are children of the cup, so equal local positions leave an aim of zero length.
    r.target->SetLocalPosition(r.origin->LocalPosition());
    r.StartWithBallInCup();
    r.launcher->Launch(1.0f);
    EXPECT_EQ(r.launches.size(), 1u);
    EXPECT_TRUE(r.launcher->CoolingDown);
    r.Frame();
    // One step of free fall adds about 9.81 · 0.02 = 0.196 m/s, just under the limit. A NaN from
    // normalising the zero aim would fail this comparison too.
    EXPECT_LT(glm::length(r.ballRb->Velocity()), 0.2f);
}

TEST(Launchers, DelayedLaunchesBothCommitTheirDelayAfterEachRequest) {
    LauncherRig<Launch_Finger> r;
    r.launcher->Delay = 0.3f;
    // Without thrust the ball is still in the cup for the second request.
    r.launcher->MaxThrust = 0.0f;
    r.StartWithBallInCup();
    const double t0 = r.world.Time().Time();
    r.Tap();
    r.Release();
    r.Frame(3);
    r.Tap();  // 0.1 s later, still not cooling: the first has not committed yet
    r.Seconds(0.5f);
    // The second launch comes 0.1 s after the first, well inside the rig's 0.5 s cooldown, so a
    // request accepted earlier must not be dropped when its delay runs out.
    ASSERT_EQ(r.launches.size(), 2u);
    EXPECT_NEAR(r.launches[0] - t0, 0.3 + 0.02, 0.021);
    EXPECT_NEAR(r.launches[1] - r.launches[0], 0.1, 0.021);
}

TEST(Launchers, ProximityFlipperAimsAlongTheFirstOfEquallyNearPoints) {
    LauncherRig<SplineProxFlipper> r;
    r.launcher->LaunchOrigin.Reset();
    // Both points are 0.02 from the ball and so within range; only their order in ControlPoints
    // can decide between them.
    r.launcher->Range = 0.05f;
    tw::Node* a = r.objects->CreateChild("A");
    a->SetPosition({-0.02f, BallLevel::kBallRadius, 0.0f});
    a->SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));  // forward = up
    tw::Node* b = r.objects->CreateChild("B");
    b->SetPosition({0.02f, BallLevel::kBallRadius, 0.0f});
    b->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // forward = +x
    r.launcher->ControlPoints.resize(2);
    r.Wire(r.launcher->ControlPoints[0], a);
    r.Wire(r.launcher->ControlPoints[1], b);
    r.StartWithBallInCup();
    r.Tap();
    ASSERT_EQ(r.launches.size(), 1u);
    const glm::vec3 v = r.ballRb->Velocity();
    EXPECT_GT(v.y, 1.0f);
    // Aiming along B would give about 1.5 m/s on x, and the rig's 45° target about 1.06.
    EXPECT_NEAR(v.x, 0.0f, 0.01f);
}

// The same scripted run twice: the same ball positions, bit for bit, every step.
std::vector<glm::vec3> ScriptedLaunches() {
    LauncherRig<Launch_Finger> r;
    r.Box("Wall", {0.6f, 0.1f, 0.0f}, {0.02f, 0.3f, 0.2f});
    r.StartWithBallInCup();
    std::vector<glm::vec3> trace;
    // Each cycle of 60 steps lasts 1.2 s, longer than the 0.5 s cooldown, so every press at steps
    // 0, 60, 120 and 180 can launch.
    for (int i = 0; i < 200; ++i) {
        if (i % 60 == 0) {
            r.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
            tw::Input::Press(tw::PointerSource::Touch, {5.0f, 5.0f});
        }
        // The last press, at step 180, is released at 183, so no touch is left held in the static
        // input when the next run begins.
        if (i % 60 == 3) tw::Input::Release(tw::PointerSource::Touch, {5.0f, 5.0f});
        r.Frame();
        trace.push_back(r.ballNode->Position());
    }
    return trace;
}

TEST(LaunchDeterminism, ScriptedRunTwiceGivesIdenticalBallPositionsEveryStep) {
    const auto first = ScriptedLaunches();
    const auto second = ScriptedLaunches();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: even 0 and −0 count as different.
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(std::memcmp(&first[i], &second[i], sizeof(glm::vec3)), 0) << "step " << i;
    // Two runs in which the ball never moved would also match, so the path must have a real
    // length.
    float travelled = 0.0f;
    for (size_t i = 1; i < first.size(); ++i)
        travelled += glm::distance(first[i], first[i - 1]);
    EXPECT_GT(travelled, 1.0f);
}

}  // namespace
}  // namespace tw::test::ball

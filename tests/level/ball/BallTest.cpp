/*
 * Steps a simulated level through time and checks the ball's coming and going, its impact reports,
 * the count of taps on a stuck ball and the nodes that follow it. Setup comes before Start, since
 * components take up their wiring and starting state there; after it the ball is placed or pushed
 * and time advances. Results are read from the scene, from captured log lines, or from events
 * gathered by BallEvents and HitRig. Both recorders subscribe after Start, so start-up events
 * never reach their lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/ConcernRaiser.h"
#include "level/LockMeshRotation.h"
#include "level/LockPosToTargetTransform.h"
#include "level/LockToWorldUp.h"
#include "level/WakeBallOnTap.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "support/BallLevel.h"

namespace tw::test::ball {
namespace {

// The two lists grow together, so times[i] is the moment of log[i] and a test can measure the gap
// between two events.
struct BallEvents {
    std::vector<std::string> log;
    std::vector<double> times;
    void Listen(BallLevel& l) {
        l.ball->IAmPresent.Subscribe(this, [this, &l] { Note("present", l); });
        l.ball->IAmGone.Subscribe(this, [this, &l] { Note("gone", l); });
        l.ball->IAmDead.Subscribe(this, [this, &l] { Note("dead", l); });
    }
    void Note(const char* what, BallLevel& l) {
        log.push_back(what);
        times.push_back(l.world.Time().Time());
    }
};

TEST(Ball, DeathWithAutoRespawnComesBackAtRestAtTheLocatorAfterTheDelay) {
    BallLevel l;
    l.Box("Floor", {0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 0.2f});
    tw::Node* locator = l.objects->CreateChild("Spawn");
    locator->SetPosition({0.2f, BallLevel::kBallRadius, 0.0f});
    l.Wire(l.ball->SpawnLocator, locator);
    l.ball->AutoRespawn = true;
    l.ball->RespawnDelay = 1.5f;
    l.Start();
    EXPECT_FALSE(l.ball->IsPresent) << "absent until the respawn delay has passed";
    l.Seconds(1.6f);
    ASSERT_TRUE(l.ball->IsPresent);
    // Listening begins after the first appearance, so the log holds only what the death below
    // causes.
    BallEvents ev;
    ev.Listen(l);
    l.ball->Dead();
    EXPECT_EQ(ev.log, (std::vector<std::string>{"gone", "dead"}));
    EXPECT_FALSE(l.ballNode->ActiveSelf());
    // Moving the inactive ball makes sure that finding it at the locator later proves a respawn
    // there, not a ball that never left.
    l.ballNode->SetPosition({-0.3f, 0.2f, 0.0f});  // wherever it died
    // These 1.4 s stop short of the 1.5 s delay; the next 0.2 s bring the total to 1.6 s, so the
    // return must fall between the two checks.
    l.Seconds(1.4f);
    EXPECT_EQ(ev.log.size(), 2u);
    l.Seconds(0.2f);
    ASSERT_EQ(ev.log, (std::vector<std::string>{"gone", "dead", "present"}));
    EXPECT_NEAR(ev.times[2] - ev.times[0], 1.5, 0.021);
    EXPECT_NEAR(glm::distance(l.ball->CurrentPos(), locator->Position()), 0.0f, 0.001f);
    EXPECT_LT(glm::length(l.ballRb->Velocity()), 0.05f) << "at rest at the locator";
}

TEST(Ball, MoveRbOnAnAbsentBallSummonsItFirstAndRemoveRemembersThePlace) {
    BallLevel l;
    l.Start();
    BallEvents ev;
    ev.Listen(l);
    l.ball->MoveRb({0.1f, 0.2f, 0.0f});
    EXPECT_EQ(ev.log, (std::vector<std::string>{"present"}));
    EXPECT_TRUE(l.ball->IsPresent);
    EXPECT_EQ(l.ball->CurrentPos(), glm::vec3(0.1f, 0.2f, 0.0f));
    l.Frame(5);
    // Read after five frames and just before the removal, so the remembered place is compared with
    // where the ball is now, not with the argument of MoveRb.
    const glm::vec3 here = l.ball->CurrentPos();
    l.ball->Remove(false);
    EXPECT_EQ(l.ball->LastKnownPlace(), here);
    EXPECT_EQ(ev.log, (std::vector<std::string>{"present", "gone"}));
}

// Hits: the speed of the last step before the impact decides; one report per five active frames.
struct HitRig : BallLevel {
    std::vector<std::pair<float, bool>> hits;
    // Subscribing comes last, after Start. The floor ends at x = 1 and the ramp begins at x = 1.4,
    // so the x given to DropAt decides which one is hit.
    HitRig() {
        Box("Floor", {0.0f, -0.05f, 0.0f}, {2.0f, 0.1f, 0.2f});
        tw::Node* ramp = Box("Ramp", {1.5f, -0.05f, 0.0f}, {0.2f, 0.1f, 0.2f});
        ramp->Tag = "Ramp";
        // Without gravity the speed given to DropAt is still the speed at impact, so the expected
        // intensity can be worked out exactly.
        ballRb->UseGravity = false;
        Start();
        ballObj->BallHit.Subscribe(this, [this](float i, bool h) { hits.push_back({i, h}); });
    }
    // Sends the ball down onto the floor at x with `speed`, from a step and a half above it (so that it
    // leaves any contact first).
    void DropAt(float x, float speed) {
        // The gap equals one and a half steps of travel: after one step half a step is left, the
        // second step makes contact, and the third frame leaves room for the report.
        PlaceBall({x, kBallRadius + 1.5f * speed * kStep, 0.0f});
        ballRb->SetVelocity({0.0f, -speed, 0.0f});
        Frame(3);
    }
};

TEST(BallHits, IntensityIsTheSpeedFractionAndHapticsNeedAHardHit) {
    struct Case {
        float speed;
        bool reported;
        float intensity;
        bool haptic;
    };
    // Intensity here is half the speed: 1.0 gives 0.5 and 0.02 gives 0.01. A speed of 0.01 would
    // give 0.005, which is too weak to be reported.
    const Case cases[] = {{1.0f, true, 0.5f, true}, {0.02f, true, 0.01f, false}, {0.01f, false, 0.0f, false}};
    for (const Case& c : cases) {
        // A fresh rig for each case keeps hits and the re-arming count from carrying over.
        HitRig r;
        r.Frame(5);  // armed
        r.DropAt(0.0f, c.speed);
        ASSERT_EQ(r.hits.size(), c.reported ? 1u : 0u) << c.speed;
        // With no report there is no hits[0] to read.
        if (!c.reported) continue;
        EXPECT_NEAR(r.hits[0].first, c.intensity, 1e-4f) << c.speed;
        EXPECT_EQ(r.hits[0].second, c.haptic) << c.speed;
    }
}

TEST(BallHits, RampHitsReportNothingAndLeaveTheNextHitArmed) {
    HitRig r;
    r.Frame(5);
    r.DropAt(1.5f, 0.5f);  // on the ramp
    EXPECT_TRUE(r.hits.empty());
    r.DropAt(0.0f, 0.5f);  // the floor, still armed
    ASSERT_EQ(r.hits.size(), 1u);
    // The previous drop ran only three frames, so its hit is still inside the five-frame pause.
    r.DropAt(0.3f, 0.5f);  // within the same five frames: not re-armed yet
    EXPECT_EQ(r.hits.size(), 1u);
    r.Frame(5);
    r.DropAt(0.6f, 0.5f);
    EXPECT_EQ(r.hits.size(), 2u);
}

TEST(StuckBallWatcher, FourthTapWithinUnmovingIntervalsRaisesConcernOnceAndRestartsTheCount) {
    BallLevel l;
    l.Box("Floor", {0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 0.2f});
    tw::Node* controller = l.ball->GetNode();
    auto* watcher = l.objects->AddComponent<ConcernRaiser>();
    watcher->CheckInterval = 1.0f;
    watcher->Margin = 0.01f;
    auto* waker = controller->AddComponent<WakeBallOnTap>();
    waker->Cooldown = 0.5f;
    l.Start();
    l.PlaceBall({0.0f, BallLevel::kBallRadius, 0.0f});
    // Lets the ball come to rest first, since movement seen by a check would clear the count.
    l.Frame(10);
    tw::LogCapture log;
    for (int i = 0; i < 4; ++i) {
        l.Tap();
        l.Release();
    }
    EXPECT_EQ(log.Count("<color=red><b>CONCERNED?</b></color>"), 1u);
    // The fourth tap raises the concern and sets the count back to zero, so the tap after it
    // counts as one.
    EXPECT_EQ(watcher->TapCount(), 0);
    l.Tap();
    EXPECT_EQ(watcher->TapCount(), 1);

    // A check that sees the ball move forgives the taps counted so far.
    l.ballRb->SetVelocity({0.2f, 0.0f, 0.0f});
    // Just over one CheckInterval, so a check falls inside it; at 0.2 units per second the ball
    // travels far more than the 0.01 margin.
    l.Seconds(1.1f);
    EXPECT_EQ(watcher->TapCount(), 0);

    // Absent ball: taps are ignored.
    l.ball->Remove(false);
    // Ends the press left open by the earlier tap, so the next Tap is a new press that the watcher
    // could have counted.
    l.Release();
    l.Tap();
    EXPECT_EQ(watcher->TapCount(), 0);
}

TEST(StuckBallWatcher, TapsReachTheWatcherOnlyWhileItsLevelIsActive) {
    BallLevel l;
    auto* watcher = l.objects->AddComponent<ConcernRaiser>();
    l.Start();
    l.PlaceBall({0.0f, 0.5f, 0.0f});
    l.Tap();
    l.Release();
    EXPECT_EQ(watcher->TapCount(), 1);
    // Deactivation stops counting but keeps the count: it stays at 1 and goes on to 2 after
    // reactivation.
    l.hub->DeactivateLevel();
    l.Tap();
    l.Release();
    EXPECT_EQ(watcher->TapCount(), 1);
    l.hub->ActivateLevel();
    l.Tap();
    EXPECT_EQ(watcher->TapCount(), 2) << "and a check can start again after the deactivation stopped one";
}

TEST(BallFollowers, LocksKeepTheirNodesUprightWhileTheyFollow) {
    BallLevel l;
    // A child of the ball that follows it but never turns; a marker elsewhere that copies its position.
    tw::Node* shadow = l.ballNode->CreateChild("Shadow");
    shadow->SetLocalPosition({0.0f, -0.01f, 0.0f});
    shadow->AddComponent<LockToWorldUp>();
    tw::Node* marker = l.objects->CreateChild("Marker");
    auto* copy = marker->AddComponent<LockPosToTargetTransform>();
    l.Wire(copy->Target, l.ballNode);
    tw::Node* mesh = l.ballNode->CreateChild("Mesh");
    mesh->AddComponent<LockMeshRotation>();
    l.Start();
    l.PlaceBall({0.1f, 0.3f, 0.0f});
    l.ballRb->SetAngularVelocity({0.0f, 0.0f, 20.0f});
    l.Frame(10);
    // w is the cosine of half the turning angle, so below 0.99 means a turn of more than about
    // 0.28 radians. The absolute value is used because q and -q are the same rotation.
    ASSERT_LT(std::abs(l.ballNode->Rotation().w), 0.99f) << "the ball turned";
    // Its local offset is kept (so it turns with the ball's pose), its own world rotation is not.
    EXPECT_NEAR(glm::distance(shadow->Position(), l.ballNode->TransformPoint({0, -0.01f, 0})), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(shadow->Rotation().w), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(marker->Position(), l.ballNode->Position()), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(marker->Rotation().w), 1.0f, 1e-5f);
    // The mesh keeps the local rotation it had at activation (identity here).
    EXPECT_NEAR(std::abs(mesh->LocalRotation().w), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace tw::test::ball

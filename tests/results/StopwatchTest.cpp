/*
 * Checks the level's stopwatch, from the rounding of its timer to the star stage, notches and dial
 * hand that follow it. A dispensed coin starts the clock, while removing the ball as dead or
 * leaving the level resets it. The tracker turns the clock's milliseconds into a stage and a
 * fraction of that stage, and the notches retract as the stage rises. The first test drives a bare
 * stopwatch by hand; the others use the fixture and, where they need short stages, set the
 * thresholds between Build and Enter.
 */
#include <cmath>

#include "results/RunFixture.h"

namespace {

using tw::test::results::RunTest;

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is then 1 when the rotations match.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

TEST(LevelStopwatchRounding, MillisecondsRoundHalvesUpFromTheSinglePrecisionTimer) {
    LevelStopwatch clock;
    struct Row {
        float timer;
        int ms;
    };
    // With a DeltaTime of zero the update only converts: 0.0005 s is half a millisecond and gives
    // 1, while 0.0004 s gives 0. The 41.5 row must stay last, as the paused check below relies on
    // its value.
    for (const Row& r : {Row{12.3454f, 12345}, Row{12.3456f, 12346}, Row{0.0005f, 1}, Row{0.0004f, 0},
                         Row{0.0f, 0}, Row{41.5f, 41500}}) {
        clock.Paused = false;
        clock.Timer = r.timer;
        clock.DeltaTime = 0.0f;
        clock.CommenceUpdate();
        EXPECT_EQ(clock.TimeInMilliseconds, r.ms) << r.timer;
    }
    clock.Paused = true;
    // A running clock would go on to 42500 ms.
    clock.DeltaTime = 1.0f;
    clock.CommenceUpdate();
    EXPECT_EQ(clock.TimeInMilliseconds, 41500);  // paused: nothing moves
}

class StopwatchTest : public RunTest {};

TEST_F(StopwatchTest, StagesAndFractionsFollowTheDefaultThresholds) {
    Build();
    Enter();
    struct Row {
        int ms, stage;
        float fraction;
    };
    // The stages end at 36000, 48000 and 90000 ms, and each limit still belongs to the stage it
    // ends. So 36001 is 1 ms into a stage of 12000, and 69000 is 21000 into one of 42000, or 0.5.
    // Past the last limit the fraction is 0. The closing row shows that the stage also goes back
    // down.
    const Row rows[] = {{18000, 0, 0.5f}, {36000, 0, 1.0f}, {36001, 1, 1.0f / 12000.0f},
                        {69000, 2, 0.5f}, {90000, 2, 1.0f}, {90001, 3, 0.0f},
                        {0, 0, 0.0f}};
    for (const Row& r : rows) {
        clock->TimeInMilliseconds = r.ms;  // the clock is paused, so it keeps this
        notches->CommenceUpdate();
        EXPECT_EQ(notches->Stage(), r.stage) << r.ms;
        EXPECT_FLOAT_EQ(notches->FractionCompleted, r.fraction) << r.ms;
    }
}

TEST_F(StopwatchTest, AStageChangeIsAnnouncedAndSoundedOnceAndNotchesRetractInTurn) {
    Build();
    thresholds->LevelThresholds[0] = StarThreshold{1000, 2000, 3000};
    Enter();
    std::vector<int> switched;
    notches->SwitchedStage.Subscribe(this, [&](int s) { switched.push_back(s); });
    // Nothing else sounds in this level, so each burst of output is one play of the stage emitter.
    int bursts = 0, loudPumps = 0;
    bool loud = false;
    // Sums the squares of the samples, two channels to a frame. A burst is counted only where
    // silence turns to sound, whereas `loudPumps` counts every block that sounds.
    audio->SetOutputTap([&](const float* x, int frames) {
        double e = 0;
        for (int i = 0; i < 2 * frames; ++i)
            e += static_cast<double>(x[i]) * x[i];
        if (e > 1e-9 && !loud) ++bursts;
        loud = e > 1e-9;
        loudPumps += loud;
    });
    op->Dispensed.Raise();  // the run starts
    RunUntil([&] { return notches->Stage() == 1; });
    Seconds(0.5);  // staying in stage 1 sounds nothing more
    EXPECT_EQ(switched, (std::vector<int>{1}));
    EXPECT_EQ(bursts, 1);
    // Just past the last limit of 3000 ms, which leaves the third click time to reach the output.
    RunUntil([&] { return clock->TimeInMilliseconds > 3100; });
    EXPECT_EQ(switched, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bursts, 3);
    EXPECT_LE(loudPumps, 6);  // a short click each, not a sound restarted every frame
    // StageUp 0 retracts from stage 1, StageUp 2 only in stage 3.
    for (int i = 0; i < 3; ++i) {
        const tw::Node& n = *notch[i]->GetNode();
        // A retracted notch has moved 0.017 back along its own x axis, so an unrotated notch 1
        // goes from x = 0.1 to 0.083.
        const glm::vec3 in = glm::vec3(0.1f * static_cast<float>(i), 0.2f, 0) -
                             0.017f * (n.LocalRotation() * glm::vec3(1, 0, 0));
        EXPECT_NEAR(glm::distance(n.LocalPosition(), in), 0.0f, 1e-6f) << i;
    }
}

TEST_F(StopwatchTest, NotchesStayOutUpToTheirStage) {
    Build();
    Enter();
    struct Row {
        int stageUp, stage;
        bool in;
    };
    // A notch is in only when the stage is above its StageUp. The third row checks that a notch
    // already in does not move a further 0.017, and the last that a lower stage brings it out
    // again.
    const Row rows[] = {{0, 0, false}, {0, 1, true}, {0, 3, true},
                        {2, 2, false}, {2, 3, true}, {2, 0, false}};
    for (const Row& r : rows) {
        StopwatchNotch& n = *notch[r.stageUp];
        n.CheckStage(r.stage);
        const glm::vec3 rest(0.1f * static_cast<float>(r.stageUp), 0.2f, 0);
        EXPECT_NEAR(glm::distance(n.GetNode()->LocalPosition(), rest), r.in ? 0.017f : 0.0f, 1e-6f)
            << "StageUp " << r.stageUp << " in stage " << r.stage;
    }
}

TEST_F(StopwatchTest, ADeathAt20SecondsResetsClockDialAndNotches) {
    Build();
    thresholds->LevelThresholds[0] = StarThreshold{5000, 10000, 15000};
    Enter();
    const glm::quat rest = dial->GetNode()->LocalRotation();
    int stops = 0;
    clock->StopCounting.Subscribe(this, [&] { ++stops; });
    // Raising Dispensed by hand skips the dispenser, so the ball is brought into play by hand as
    // well.
    ball->Summon();
    op->Dispensed.Raise();
    Seconds(2.5);  // half of the gold stage: half a turn
    EXPECT_TRUE(dial->Ticking());
    // The dot product of two unit quaternions is the cosine of half the angle between them: for
    // half a turn, cos 90° = 0.
    EXPECT_NEAR(std::abs(glm::dot(dial->GetNode()->LocalRotation(), rest)), 0.0f, 2e-2f);
    Seconds(17.5);
    EXPECT_EQ(notches->Stage(), 3);
    EXPECT_NEAR(clock->Timer, 20.0f, 1e-3f);

    ball->Remove(true);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(clock->TimeInMilliseconds, 0);
    EXPECT_TRUE(clock->Paused);
    Frames(1);
    EXPECT_EQ(notches->Stage(), 0);  // the next frame
    for (StopwatchNotch* n : notch)
        EXPECT_NEAR(glm::distance(n->GetNode()->LocalPosition(),
                                  glm::vec3(0.1f * static_cast<float>(n->StageUp), 0.2f, 0)),
                    0.0f, 1e-6f);
    // In stage 3 the hand rested at the start; it goes back there over about a second.
    Seconds(0.5);
    // The reset timer counts up to 1. It has run for about 0.5 s here and passes 1 after the 0.6 s
    // below.
    EXPECT_GT(dial->resetTimer, 0.4f);
    EXPECT_LT(dial->resetTimer, 1.0f);
    Seconds(0.6);
    EXPECT_GE(dial->resetTimer, 1.0f);
    EXPECT_TRUE(SameRotation(dial->GetNode()->LocalRotation(), rest));
    // Stricter than the line before: the hand must end exactly on its rest rotation, not merely
    // close to it.
    EXPECT_EQ(dial->GetNode()->LocalRotation(), rest);

    op->Dispensed.Raise();  // the next run starts from zero
    Seconds(1.0);
    EXPECT_NEAR(clock->Timer, 1.0f, 1e-3f);
}

TEST_F(StopwatchTest, LeavingTheLevelStopsTheClockRevertsTheTrackerAndUnwiresEverything) {
    Build();
    thresholds->LevelThresholds[0] = StarThreshold{100, 200, 300};
    Enter();
    op->Dispensed.Raise();
    Seconds(1.0);
    ASSERT_EQ(notches->Stage(), 3);
    std::vector<int> switched;
    // Subscribed only after stage 3 is reached, so the list holds nothing but the change that
    // leaving causes.
    notches->SwitchedStage.Subscribe(this, [&](int s) { switched.push_back(s); });
    hub->DeactivateLevel();
    EXPECT_EQ(clock->Timer, 0.0f);
    // No frame runs in between: leaving resets the tracker and notches within the call, whereas
    // after a death they follow on the next frame.
    EXPECT_EQ(notches->Stage(), 0);
    EXPECT_EQ(switched, (std::vector<int>{0}));
    EXPECT_EQ(notch[0]->GetNode()->LocalPosition(), glm::vec3(0, 0.2f, 0));
    op->Dispensed.Raise();  // no longer heard
    EXPECT_TRUE(clock->Paused);
    goal->Victory.Raise();
    hub->ActivateLevel();  // wired again
    op->Dispensed.Raise();
    EXPECT_FALSE(clock->Paused);
}

TEST_F(StopwatchTest, ASoloLevelRunsTheClockButNotTheTracker) {
    Build(/*solo=*/true);
    Frames(1);  // the hub prepares and activates itself as the scene starts
    ASSERT_TRUE(hub->PlayingSolo);
    ASSERT_TRUE(hub->IsActive);
    clock->StartTheClock();
    // Past the 36000 ms limit, so a working tracker would be in stage 1 by now.
    Seconds(40.0);
    // Looser than in the 20 s test, since rounding errors build up over twice as many
    // single-precision additions.
    EXPECT_NEAR(clock->Timer, 40.0f, 1e-2f);
    EXPECT_EQ(notches->Stage(), 0);
    EXPECT_EQ(notches->FractionCompleted, 0.0f);
}

TEST_F(StopwatchTest, MissingWiringIsNamedOnceAndTheClockNeverRuns) {
    struct Case {
        const char* message;
        std::function<void(RunTest&)> unwire;
    };
    Build();
    const Case cases[] = {
        {"<color=red>Assign Operator</color>", [](RunTest& t) { t.hub->CoinOperator = nullptr; }},
        {"<color=red>Assign BallCore</color>", [](RunTest& t) { t.hub->BallCore = nullptr; }},
        {"<color=red>Assign VictoryZone</color>", [](RunTest& t) { t.clock->VictoryZone = nullptr; }},
    };
    // Each case on a fresh level: the hub prepares once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        world.UnloadScene(*hub->GetScene());
        BuildLevel();
        // The pointer is cleared after the level is built and before Enter, where the missing
        // wiring is reported. The log is emptied in between so that only messages from Enter are
        // counted.
        c.unwire(*this);
        log.Clear();
        Enter();
        EXPECT_EQ(log.Count(c.message), 1u);
        // One error in all, so the missing part is named without further errors following from it.
        EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 1u);
        // Both signals are still raised, to show that a half-wired level leaves the clock alone.
        op->Dispensed.Raise();
        ball->Remove(true);
        EXPECT_TRUE(clock->Paused);
        EXPECT_EQ(clock->StartCounting.SubscriberCount() + clock->StopCounting.SubscriberCount(),
                  2u);  // the dial's
    }
}

}  // namespace

/*
 * Plays a level from coin to victory in game time and checks the order and timing of what its
 * objects announce. A typical test calls Build, then Watch, then Enter: Watch needs the built
 * objects, and it has to be listening before Enter to catch the first "awaiting". Its
 * subscriptions write names and times into one Timeline and victory reports into a vector, which
 * the tests compare with the state of the slot, clock, ball and dancer. Tests that need only state
 * leave Watch out, and time is moved on with Frames, Seconds and RunUntil.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "results/LeverController.h"
#include "results/RunFixture.h"

namespace {

using tw::test::results::RunTest;

// What happened, with the game time it happened at.
struct Timeline {
    // Kept in order of arrival, and a name may occur more than once: "awaiting" comes back after a
    // death.
    std::vector<std::pair<std::string, double>> entries;
    void Note(const std::string& what, const tw::World& w) { entries.emplace_back(what, w.Time().Time()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.first);
        return out;
    }
    // Gives the time of the first entry with that name. A missing one gives -1.0, which is earlier
    // than any game time, so a check against the start of a test fails instead of passing by
    // chance.
    double At(const std::string& what) const {
        for (const auto& e : entries)
            if (e.first == what) return e.second;
        return -1.0;
    }
};

class RunSequenceTest : public RunTest {
protected:
    void Watch() {
        op->AwaitingPull.Subscribe(this, [this] { line.Note("awaiting", world); });
        op->NotAwaitingPull.Subscribe(this, [this] { line.Note("not awaiting", world); });
        op->Dispensed.Subscribe(this, [this] { line.Note("dispensed", world); });
        ball->IAmPresent.Subscribe(this, [this] { line.Note("ball", world); });
        ball->IAmDead.Subscribe(this, [this] { line.Note("dead", world); });
        launcher->Launched.Subscribe(this, [this] { line.Note("launched", world); });
        goal->GoalReached.Subscribe(this, [this] { line.Note("goal", world); });
        goal->Victory.Subscribe(this, [this] { line.Note("victory", world); });
        // The core outlives a rebuilt level: listen to it once.
        reporter->ReportVictory.UnsubscribeAll(this);
        scroller->UnfocusEvent.UnsubscribeAll(this);
        // A test that rebuilds its level calls Watch again. Without the unsubscribing above, one
        // victory could then land in `reports` twice and break the checks for exactly one.
        reporter->ReportVictory.Subscribe(this, [this](const VictoryReport& r) {
            reports.push_back(r);
            line.Note("report", world);
        });
        scroller->UnfocusEvent.Subscribe(this, [this] { line.Note("unfocus", world); });
    }
    // Dispenses and plays until the dispenser has fired.
    void Release() {
        // IsBusy holds from the coin until the launch. A failed ASSERT leaves only this helper, so
        // the calling test still runs on.
        op->Dispense();
        ASSERT_TRUE(RunUntil([&] { return !op->IsBusy; }, 3.0));
    }
    // A beat of the level's music, every `period` seconds, while `frames` frames run.
    void Beats(int count, double period) {
        // The beat comes first and the wait after it: Beats(5, 0.5) beats at 0, 0.5, 1.0, 1.5 and
        // 2.0 s and returns at 2.5 s.
        for (int i = 0; i < count; ++i) {
            beats->DoBeat.Raise();
            Seconds(period);
        }
    }
    // Counts the jumps by their haptics. A test that launches a ball must set `launches` after the
    // launch and before the first jump, or the launch counts as a jump. The cast keeps the
    // subtraction signed.
    int Jumps() const { return static_cast<int>(HapticsOf(tw::HapticPreset::Selection)) - launches; }

    Timeline line;
    std::vector<VictoryReport> reports;
    int launches = 0;  // launcher impacts: the same preset as a jump
};

TEST_F(RunSequenceTest, TheReleaseSequenceIsDrivenByTheClipsEvents) {
    Build();
    Watch();
    Enter();
    EXPECT_TRUE(slot->IsOn());  // the level began with no ball
    EXPECT_EQ(line.Names(), (std::vector<std::string>{"awaiting"}));

    const double start = world.Time().Time();
    // Expected course: the coin lands at 0.6 s and the launch follows at 0.8 s, well inside the 3
    // s limit below.
    op->Dispense();
    EXPECT_TRUE(op->IsBusy);
    Seconds(0.2);
    EXPECT_EQ(HapticsOf(tw::HapticPreset::HeavyImpact), 0u);  // the coin has not dropped yet
    ASSERT_TRUE(RunUntil([&] { return !op->IsBusy; }, 3.0));
    EXPECT_EQ(line.Names(),
              (std::vector<std::string>{"awaiting", "not awaiting", "dispensed", "ball", "launched"}));
    // The coin's InsertAnimOver comes 0.6 s into its clip, the dispenser's Uncooldown 0.2 s into its own.
    EXPECT_NEAR(line.At("dispensed") - start, 0.6, 0.021 + 1e-6);
    // Measured from "dispensed" and not from the start, so lateness in the first clip is not added
    // to the second.
    EXPECT_NEAR(line.At("launched") - line.At("dispensed"), 0.2, 0.021 + 1e-6);
    EXPECT_EQ(HapticsOf(tw::HapticPreset::HeavyImpact), 1u);  // DropSound
    EXPECT_FALSE(slot->IsOn());
    EXPECT_FALSE(clock->Paused);
    EXPECT_TRUE(ball->IsPresent);
    // The ball faces the launcher's aim, turned a quarter about the forward axis.
    const glm::vec3 euler = tw::QuatToEulerDegrees(ballObj->GetNode()->Rotation());
    EXPECT_NEAR(euler.z, 120.0f, 1e-3f);

    Seconds(2.0);  // no second ball from one coin
    EXPECT_EQ(line.Names().size(), 5u);
}

TEST_F(RunSequenceTest, ABallDyingInFlightLightsTheSlotAgainAndResetsTheClock) {
    Build();
    Watch();
    Enter();
    Release();
    Seconds(1.0);
    ball->Dead();
    EXPECT_TRUE(slot->IsOn());
    // Only the last entry matters here; whatever else the death announces has to come before the
    // slot asks for a coin.
    EXPECT_EQ(line.Names().back(), "awaiting");
    EXPECT_EQ(clock->TimeInMilliseconds, 0);
    EXPECT_TRUE(clock->Paused);
    Release();  // the next coin starts the clock from zero
    // The clock starts when the coin is dispensed and Release returns at the launch, about 0.2 s
    // later. A clock that had kept the first run would show more than 1 s.
    EXPECT_LT(clock->Timer, 0.25f);
}

TEST_F(RunSequenceTest, TheGoalKeepsTheTimeOfEntryThroughTheDanceAndReportsItOnce) {
    Build();
    Watch();
    Enter();
    Release();
    // Taken after the launch and before the dance, so that Jumps starts from zero.
    launches = static_cast<int>(HapticsOf(tw::HapticPreset::Selection));
    // One frame of 0.02 s takes 41.48 to 41.5, which the clock shows as 41500 ms.
    clock->Timer = 41.48f;
    Frames(1);
    ASSERT_EQ(clock->TimeInMilliseconds, 41500);
    goalZone->ForcedEntry();
    EXPECT_EQ(goal->TimeOnEntry(), 41500);
    EXPECT_TRUE(clock->Paused);
    EXPECT_FALSE(ball->IsPresent);
    EXPECT_FALSE(slot->IsOn());  // out of play without dying
    // One impact from the coin dropping in Release, one from the goal.
    EXPECT_EQ(HapticsOf(tw::HapticPreset::HeavyImpact), 2u);
    EXPECT_TRUE(dancer->Dancing());

    Seconds(0.6);  // before the pose: beats are not danced
    Beats(1, 0.02);
    EXPECT_EQ(Jumps(), 0);
    ASSERT_TRUE(RunUntil([&] { return dancerAnimator->IsInState("Dance"); }, 2.0));
    // A jump lasts 0.25 s, so at 0.5 s apart each beat finds the dancer back on the ground. The
    // beats at 0, 0.5 and 1.0 s make the three jumps; those at 1.5 and 2.0 s do nothing.
    Beats(5, 0.5);  // three jumps, then the beats are no longer heard
    EXPECT_EQ(Jumps(), 3);
    EXPECT_FALSE(dancer->Dancing());
    ASSERT_EQ(reports.size(), 1u);
    // The dance has taken seconds since the entry, yet the lap is still the one read when the ball
    // went in.
    EXPECT_EQ(reports[0].LapTime, 41500);
    // 41500 ms lies in the second default stage, from 36001 to 48000 ms, which earns two stars.
    EXPECT_EQ(reports[0].StarCount, 2);
    EXPECT_TRUE(reports[0].NewWin);
    EXPECT_EQ(stats->GameStatsData->LevelLaps[0], 41500);
    EXPECT_EQ(clock->TimeInMilliseconds, 0);  // stopped after the report
    EXPECT_EQ(states->CurrentState, states->LevelsState);
    EXPECT_FALSE(endGoal->LightRenderer.Get() && endGoal->LightRenderer.Get()->Enabled());
    const auto names = line.Names();
    // Only the last four entries are compared; the first test covers the release that comes before
    // them.
    const std::vector<std::string> tail(names.end() - 4, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"goal", "victory", "report", "unfocus"}));
    Seconds(1.0);  // the pose is released 0.7 s after the dance
    EXPECT_TRUE(dancerAnimator->IsInState("Idle"));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(RunSequenceTest, TheBallSinksIntoTheGoalFromWhereItEnteredInsteadOfVanishing) {
    Build();
    Enter();
    Release();
    tw::Node* lookAlike = sink->SinkingBall.Get();
    EXPECT_FALSE(lookAlike->ActiveSelf());  // hidden at rest
    // Read before the entry, because the real ball leaves play in that call and the look-alike
    // must take over at this very spot.
    const glm::vec3 entry = ballObj->GetNode()->Position();
    goalZone->ForcedEntry();
    EXPECT_FALSE(ball->IsPresent);
    EXPECT_TRUE(lookAlike->ActiveSelf());
    EXPECT_EQ(lookAlike->Position(), entry);
    Seconds(0.3);
    const glm::vec3 bottom = sink->Bottom->Position();
    EXPECT_LT(glm::distance(lookAlike->Position(), bottom), glm::distance(entry, bottom));
    // Together with the 0.3 s above this makes 0.7 s, past the 0.6 s the sinking takes.
    Seconds(0.4);
    EXPECT_FALSE(lookAlike->ActiveSelf());  // sunk into the cup within its Duration (0.6 s here)
    // The scale must be back at one, or the next sinking would begin with a ball of the wrong
    // size.
    EXPECT_EQ(lookAlike->LocalScale(), glm::vec3(1.0f));
}

TEST_F(RunSequenceTest, LeavingTheLevelMidSinkLeavesNothingHangingOverTheGoal) {
    Build();
    Enter();
    Release();
    goalZone->ForcedEntry();
    // A third of the 0.6 s sinking, so the look-alike is still on its way down when the level is
    // left.
    Seconds(0.2);
    ASSERT_TRUE(sink->SinkingBall->ActiveSelf());
    hub->DeactivateLevel();
    Frames(1);
    EXPECT_FALSE(sink->SinkingBall->ActiveSelf());
    // Runs past the time the sinking would have ended, to show that nothing brings the look-alike
    // back.
    Seconds(1.0);
    EXPECT_FALSE(sink->SinkingBall->ActiveSelf());
}

TEST_F(RunSequenceTest, ABeatDuringAJumpIsIgnored) {
    Build();
    Watch();
    Enter();
    // No ball is launched in this test, so `launches` stays 0 and every Selection haptic is a
    // jump.
    goalZone->ForcedEntry();
    ASSERT_TRUE(RunUntil([&] { return dancerAnimator->IsInState("Dance"); }, 2.0));
    beats->DoBeat.Raise();
    Seconds(0.1);
    beats->DoBeat.Raise();  // mid-jump (a jump lasts 0.25 s)
    // Long enough for the first jump to end and for a second to show, had the early beat been
    // stored for later.
    Seconds(0.4);
    EXPECT_EQ(dancer->JumpCount(), 1);
    EXPECT_EQ(Jumps(), 1);
}

TEST_F(RunSequenceTest, LeavingTheLevelDuringTheDanceStillReportsTheVictoryOnce) {
    struct Case {
        const char* name;
        double leaveAfter;  // seconds after the ball went in
        int beatsFirst;
    };
    Build();
    // The first case leaves while the pose is still to come, the second with one of the three
    // jumps done. In the second, the time before leaving is the 0.5 s that Beats waits.
    for (const Case& c : {Case{"before the pose", 0.3, 0}, Case{"after one jump", 0.0, 1}}) {
        SCOPED_TRACE(c.name);
        world.UnloadScene(*hub->GetScene());  // a fresh level each time: its hub prepares once
        BuildLevel();
        reports.clear();
        Watch();
        Enter();
        goalZone->ForcedEntry();
        if (c.beatsFirst) {
            ASSERT_TRUE(RunUntil([&] { return dancerAnimator->IsInState("Dance"); }, 2.0));
            Beats(c.beatsFirst, 0.5);
        }
        Seconds(c.leaveAfter);
        // Leaving must send the pending victory within this call, as the next line checks without
        // running a frame.
        hub->DeactivateLevel();
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_FALSE(dancer->Dancing());
        Beats(4, 0.5);  // neither the pose nor more jumps come afterwards
        // Entering and leaving once more would send a second report if the first had left the
        // victory pending.
        hub->ActivateLevel();
        hub->DeactivateLevel();
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_EQ(dancer->JumpCount(), c.beatsFirst);
    }
}

TEST_F(RunSequenceTest, TheGoalLightIsOnAtEveryStartAndOutAtEveryVictory) {
    Build();
    Enter();
    const tw::MeshRenderer* light = endGoal->LightRenderer.Get();
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->Enabled());
    // Goes straight to the victory, with no ball and no dance.
    goal->CanConfirmDidDance();
    EXPECT_FALSE(light->Enabled());
    hub->DeactivateLevel();
    hub->ActivateLevel();
    EXPECT_TRUE(light->Enabled());
    goal->CanConfirmDidDance();
    EXPECT_FALSE(light->Enabled());
}

TEST_F(RunSequenceTest, WithoutAReporterTheErrorIsLoggedAndTheCameraStillLeaves) {
    Build();
    Watch();
    // Watch has already subscribed to the reporter itself, so an empty `reports` below shows that
    // nothing reached it.
    core->VictoryReporter = nullptr;
    Enter();
    goal->CanConfirmDidDance();
    EXPECT_EQ(log.Count("<color=red>No reporter?</color>"), 1u);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(line.Names().back(), "unfocus");
}

TEST_F(RunSequenceTest, TheTutorialGoalReportsTheTutorialAndLeavesItsLevelWithoutTheCarousel) {
    // Set before Build, which makes the goal.
    tutorialGoal = true;
    Build();
    Watch();
    Enter();
    // Set to true first, so that finding it false afterwards proves the tutorial goal cleared it.
    stats->GameStatsData->FirstPlay = true;
    int beaten = 0;
    reporter->BeatTutorial.Subscribe(this, [&] { ++beaten; });
    goal->CanConfirmDidDance();
    EXPECT_EQ(beaten, 1);
    EXPECT_FALSE(stats->GameStatsData->FirstPlay);
    EXPECT_FALSE(hub->IsActive);
    EXPECT_TRUE(reports.empty());
    const auto names = line.Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "victory"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "unfocus"), names.end());
}

TEST_F(RunSequenceTest, ASoloLevelPlaysTheGoalWithoutReportingAnything) {
    Build(/*solo=*/true);
    // One frame stands in for Enter: in solo play the hub prepares and activates itself as the
    // scene starts.
    Frames(1);
    ASSERT_TRUE(hub->PlayingSolo);
    goalZone->ForcedEntry();
    ASSERT_TRUE(RunUntil([&] { return dancerAnimator->IsInState("Dance"); }, 2.0));
    for (int i = 0; i < 3; ++i) {
        beats->DoBeat.Raise();
        Seconds(0.5);
    }
    EXPECT_FALSE(dancer->Dancing());
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0u);
}

TEST_F(RunSequenceTest, ALeverPullRunsItsCallbackOnceWhenItsClipEnds) {
    tw::AnimatorController leverGraph;
    leverGraph.SourcePath = "lever";
    const int pull = leverGraph.AddParameter("PullDown", tw::AnimatorParameterType::Trigger);
    const int up = leverGraph.AddState("Up", nullptr);
    const int down = leverGraph.AddState(
        "Down", tw::test::Clip(0.5f, false, {tw::test::Event(0.5f, "LeverAnimFinished")}));
    // The trigger leads from Up to Down, whose 0.5 s clip raises LeverAnimFinished at its very
    // end; the way back up needs no trigger.
    leverGraph.Transitions.push_back(tw::test::Go(up, down, {{pull, tw::AnimatorConditionMode::If, 0}}));
    leverGraph.Transitions.push_back(tw::test::Go(down, up, {}, true));
    tw::Node* node = world.CreateScene("lever").CreateRoot("Lever");
    node->AddComponent<tw::Animator>()->SetController(&leverGraph);
    auto* lever = node->AddComponent<LeverController>();
    lever->Prepare();
    int done = 0;
    lever->PullLever([&] { ++done; });
    // The checks at 0.4 s and 0.6 s lie on either side of the clip's end at 0.5 s.
    Seconds(0.4);
    EXPECT_EQ(done, 0);
    Seconds(0.2);
    EXPECT_EQ(done, 1);
    lever->LeverAnimFinished();  // a stray end event
    EXPECT_EQ(done, 1);
}

TEST_F(RunSequenceTest, BeatingALevelByHandReportsTheShortcutLap) {
    Build();
    Watch();
    Enter();
    // Needs no ball, goal or dance, and the report arrives before the call returns.
    hub->BeatLevel();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].LapTime, 999999);
    EXPECT_EQ(reports[0].StarCount, 0);
    EXPECT_TRUE(reports[0].NewWin);
}

}  // namespace

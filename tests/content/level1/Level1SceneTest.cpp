#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "audio/MusicPlayer.h"
#include "input/ButtonInputChecker.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "platform/audio/AudioListener.h"
#include "platform/effects/Burst.h"
#include "platform/effects/ImpactBurst.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "replay/ReplayPlayer.h"
#include "results/LevelStopwatch.h"
#include "support/GameRig.h"

namespace {

constexpr float kFrameTime = 0.016666668f;

Options Solo() {
    Options options;
    options.solo = "scenes/level1.json";
    return options;
}

// The first level opened solo in the real headless runtime, played by replay events as the runner
// plays them; counts the ball's deaths.
struct Level1Run {
    tw::test::GameRig rig{Solo(), kFrameTime};
    SceneCore* hub = nullptr;
    BallCore* ball = nullptr;
    int deaths = 0;

    Level1Run() {
        if (!rig.Ok()) return;
        hub = rig.World().FindObjectOfType<SceneCore>(true);
        ball = hub ? hub->BallCore.Get() : nullptr;
        if (ball) ball->IAmDead.Subscribe(this, &Level1Run::Died);
    }
    void Died() { ++deaths; }

    // "frame:input" words, input d (dispense), p (down) or u (up).
    static Replay Script(const std::string& words) {
        Replay replay;
        replay.Scene = "scenes/level1.json";
        replay.FrameTime = kFrameTime;
        std::istringstream in(words);
        std::string word;
        while (in >> word) {
            const char input = word.back();
            replay.Events.push_back(
                {std::stol(word.substr(0, word.find(':'))), input == 'd'   ? ReplayInput::Dispense
                                                            : input == 'p' ? ReplayInput::Down
                                                                           : ReplayInput::Up});
        }
        return replay;
    }
    ReplayPlayer::Outcome Play(const std::string& words, long frames) {
        const Replay replay = Script(words);
        const LevelStarTimes noStars;
        ReplayPlayer player(rig.World(), replay, noStars, 0);
        return player.Play(frames);
    }
};

// Where a run that goes wrong leaves the ball: every failure either waits for the finger or ends in the pit,
// never somewhere the player cannot recover from.
TEST(Level1Scene, SloppyRunsWaitOrFallIntoThePit) {
    struct Case {
        const char* what;
        const char* events;
        bool dies;
    };
    const Case cases[] = {
        {"no finger: the ball waits in the lift", "30:d", false},
        {"a tap too short to lower the lift", "30:d 262:p 268:u", false},
        {"released as the ball rolls out of the lift: the bridge drops", "30:d 262:p 400:u", true},
        {"released on the bridge", "30:d 262:p 420:u", true},
        {"let go early: the lift rises again with the ball", "30:d 262:p 330:u", false},
    };
    for (const Case& c : cases) {
        Level1Run run;
        ASSERT_TRUE(run.ball) << c.what;
        const ReplayPlayer::Outcome outcome = run.Play(c.events, 900);
        EXPECT_FALSE(outcome.GoalReached) << c.what;
        EXPECT_EQ(run.deaths, c.dies ? 1 : 0) << c.what;
        EXPECT_EQ(run.ball->IsPresent, !c.dies) << c.what;
        if (c.dies) {
            EXPECT_EQ(run.rig.World().FindObjectOfType<LevelStopwatch>()->TimeInMilliseconds, 0) << c.what;
        }
    }
}

TEST(Level1Scene, AfterTheKillZoneTheNextCoinStartsAFreshRun) {
    Level1Run run;
    ASSERT_TRUE(run.ball);
    // Dropped into the pit, then the reference run's inputs once more from a second coin 570 frames on
    // (a whole number of physics steps, so the run is the reference run again).
    const ReplayPlayer::Outcome outcome = run.Play("30:d 262:p 400:u 600:d 832:p 1002:u 1128:p 1134:u", 1800);
    EXPECT_EQ(run.deaths, 1);
    ASSERT_TRUE(outcome.GoalReached);
    std::string error;
    const std::optional<Replay> reference =
        Replay::Load(std::filesystem::path(TW_SOURCE_DIR) / "content/replays/level1.json", error);
    ASSERT_TRUE(reference && reference->LapMilliseconds) << error;
    EXPECT_NEAR(outcome.LapMilliseconds, *reference->LapMilliseconds, 50) << "timed from the second coin";
}

// The shipped prefabs' effects, in the reference run: sparks where the ball hits hard, the coin's glint
// while it flies, confetti as the goal celebrates, each gone when its time is up.
TEST(Level1Scene, TheReferenceRunSparksGlintsAndCelebrates) {
    Level1Run run;
    ASSERT_TRUE(run.ball);
    const auto burstOn = [&](const std::string& node) -> tw::Burst* {
        std::vector<tw::Burst*> all;
        run.rig.World().FindObjectsOfType(all, true);
        for (tw::Burst* b : all)
            if (b->GetNode()->Name == node) return b;
        return nullptr;
    };
    tw::Burst* glint = burstOn("Glint");
    tw::Burst* confetti = burstOn("Celebration");
    const tw::ImpactBurst* impacts = run.rig.World().FindObjectOfType<tw::ImpactBurst>(true);
    ASSERT_TRUE(glint && confetti && impacts);
    ASSERT_TRUE(run.Play("30:d 262:p 432:u 558:p 564:u", 1800).GoalReached);
    EXPECT_GE(impacts->Impacts(), 3);
    EXPECT_GE(glint->TimesPlayed(), 2);
    EXPECT_EQ(glint->LivePieces(), 0) << "the coin is in the slot";
    for (int i = 0; i < 3; ++i)
        run.rig.World().Frame(0.0);
    EXPECT_EQ(confetti->TimesPlayed(), 1);
    EXPECT_GT(confetti->LivePieces(), 20);
    for (int i = 0; i < 90; ++i)
        run.rig.World().Frame(0.0);
    EXPECT_EQ(confetti->LivePieces(), 0);
}

// Inside the full game the level takes the core scene's finger and music, and its solo-play aids (a
// finger, a music player, a listener) are gone, so they cannot take presses or play a second music.
TEST(Level1Scene, InTheFullGameItUsesTheCoreFingerAndDropsItsSoloAids) {
    tw::test::GameRig rig;
    ASSERT_TRUE(rig.Ok());
    // Booted once the core objects have run their phases: the level slots exist.
    const SceneCoreFinder* finder = rig.World().FindObjectOfType<SceneCoreFinder>(true);
    ASSERT_NE(finder, nullptr);
    for (int i = 0; i < 600 && finder->PresentSceneCores.empty(); ++i)
        rig.Frames(1);
    ASSERT_FALSE(finder->PresentSceneCores.empty());
    tw::LogCapture log;  // from the level on: the core scene reports its own wiring
    std::string error;
    tw::Scene* level = rig.Runtime().Loading().LoadSceneNow(3, &error);
    ASSERT_NE(level, nullptr) << error;
    rig.Frames(5);
    std::vector<SceneCore*> hubs;
    level->GetComponentsInChildren(hubs, true);
    ASSERT_EQ(hubs.size(), 1u);
    EXPECT_FALSE(hubs[0]->PlayingSolo);
    EXPECT_EQ(hubs[0]->ThisLevelNumber, 0);
    ASSERT_TRUE(hubs[0]->Finger);
    EXPECT_NE(hubs[0]->Finger->GetScene(), level);
    std::vector<ButtonInputChecker*> fingers;
    std::vector<MusicPlayer*> players;
    std::vector<tw::AudioListener*> ears;
    level->GetComponentsInChildren(fingers, true);
    level->GetComponentsInChildren(players, true);
    level->GetComponentsInChildren(ears, true);
    EXPECT_TRUE(fingers.empty());
    EXPECT_TRUE(players.empty());
    EXPECT_TRUE(ears.empty());
    for (const tw::LogLine& line : log.Lines())
        EXPECT_LE(line.level, tw::LogLevel::Info) << line.text;
}

}  // namespace

/*
 * Plays recorded input through every level scene of the build list and checks how each run ends.
 * The scene path is the test parameter: it names both a reference replay, which must reach the
 * goal with its recorded lap and stars on two runs in a row, and a sloppy replay, which must die
 * without reaching the goal. A level added to the build list therefore needs both replay files, or
 * its tests fail on loading them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayRun.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "support/GameRig.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "content";

// Every level of the build list (the scenes after the core, capture and tutorial scenes).
std::vector<std::string> LevelScenes() {
    // Called while GoogleTest registers the parameterised tests, outside any test body, so an
    // unreadable list cannot be reported by an assertion here and is handed on as a made-up scene
    // name.
    std::string error;
    std::optional<tw::ContentPaths> paths = tw::ContentPaths::At(kContent, error);
    std::optional<tw::BuildList> builds = paths ? tw::BuildList::Load(*paths, error) : std::nullopt;
    std::vector<std::string> levels;
    if (!builds) return {"<" + error + ">"};  // fails below with the reason
    for (int i = 3; i < builds->Count(); ++i)
        levels.emplace_back(builds->PathOf(i));
    return levels;
}

// A level's reference replay is named after its scene: scenes/level2.json -> replays/level2.json.
std::filesystem::path ReferenceReplay(const std::string& scene) {
    // The folder is dropped, so two scenes with the same file name in different folders would
    // share one replay.
    return kContent / "replays" / std::filesystem::path(scene).filename();
}

class LevelReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelReplay, ReachesTheGoalWithTheLapAndStarsItRecordedAndTheSameLapTwice) {
    const std::string& scene = GetParam();
    std::string error;
    std::optional<Replay> replay = Replay::Load(ReferenceReplay(scene), error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->Scene, scene);
    // Both optionals are dereferenced in the loop, so a replay without them has to stop the test
    // here.
    ASSERT_TRUE(replay->LapMilliseconds && replay->Stars)
        << ReferenceReplay(scene) << " records no \"lapMilliseconds\" and \"stars\"";

    tw::test::PlayerFolders folders;  // keeps the runs' saves and logs away from the player's
    int firstLap = -1;
    for (int run = 0; run < 2; ++run) {
        std::optional<ReplayPlayer::Outcome> outcome = PlayReplay(folders.Settings(), *replay);
        ASSERT_TRUE(outcome) << scene << " does not open";
        ASSERT_TRUE(outcome->GoalReached) << scene << ": no goal after " << outcome->Frames << " frames";
        EXPECT_EQ(outcome->LapMilliseconds, *replay->LapMilliseconds) << scene << ", run " << run;
        EXPECT_EQ(outcome->Stars, *replay->Stars) << scene << ", run " << run;
        // Comparing the runs with each other as well tells a lap that varies from run to run from
        // one that is steady but differs from the recording.
        if (run == 0)
            firstLap = outcome->LapMilliseconds;
        else
            EXPECT_EQ(outcome->LapMilliseconds, firstLap) << scene << ": a second run differs";
    }
}

// A level's sloppy replay, replays/sloppy/<scene file name>, plays a run that a careless player makes:
// it must not reach the goal, and it must end in the level's kill zone, not stuck where no player could
// carry on.
std::filesystem::path SloppyReplay(const std::string& scene) {
    return kContent / "replays" / "sloppy" / std::filesystem::path(scene).filename();
}

struct DeathCount {
    int deaths = 0;
    void Died() { ++deaths; }
};

TEST_P(LevelReplay, ASloppyRunDiesWithoutReachingTheGoal) {
    const std::string& scene = GetParam();
    std::string error;
    std::optional<Replay> replay = Replay::Load(SloppyReplay(scene), error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->Scene, scene);
    EXPECT_FALSE(replay->LapMilliseconds) << SloppyReplay(scene) << " records a lap";

    // The rig steps with the replay's own frame time, because events are placed by frame number
    // and would fall at other moments of the game with another step.
    tw::test::GameRig rig(tw::test::GameRig::Solo(scene), replay->FrameTime);
    ASSERT_TRUE(rig.Ok()) << scene << " does not open";
    SceneCore* hub = rig.World().FindObjectOfType<SceneCore>(true);
    BallCore* ball = hub ? hub->BallCore.Get() : nullptr;
    ASSERT_TRUE(ball) << scene;
    DeathCount count;
    ball->IAmDead.Subscribe(&count, &DeathCount::Died);
    const LevelStarTimes noStars;
    ReplayPlayer player(rig.World(), *replay, noStars, 0);
    long lastEvent = 0;
    for (const ReplayEvent& event : replay->Events)
        lastEvent = std::max(lastEvent, event.Frame);
    // Leaves ten seconds of game time after the last event for the ball to fall: with a frame time
    // of 0.02 and the last event on frame 400, the limit is 400 + 500 = 900 frames.
    const ReplayPlayer::Outcome outcome =
        player.Play(lastEvent + static_cast<long>(10.0f / replay->FrameTime));
    // count is declared after rig and so is destroyed before the ball. An ASSERT added between
    // Subscribe and this line could return early and leave the ball with a dangling subscriber.
    ball->IAmDead.Unsubscribe(&count, &DeathCount::Died);
    EXPECT_FALSE(outcome.GoalReached)
        << scene << ": the sloppy run reached the goal in " << outcome.LapMilliseconds << " ms";
    EXPECT_GE(count.deaths, 1) << scene << ": the sloppy run never met the kill zone";
}

std::string SceneName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name.empty() ? "unnamed" : name;
}

INSTANTIATE_TEST_SUITE_P(BuildList, LevelReplay, ::testing::ValuesIn(LevelScenes()), SceneName);

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayRun.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "support/GameRig.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(TW_SOURCE_DIR) / "content";

// Every level of the build list (the scenes after the core, capture and tutorial scenes).
std::vector<std::string> LevelScenes() {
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
    return kContent / "replays" / std::filesystem::path(scene).filename();
}

class LevelReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelReplay, ReachesTheGoalWithTheLapAndStarsItRecordedAndTheSameLapTwice) {
    const std::string& scene = GetParam();
    std::string error;
    std::optional<Replay> replay = Replay::Load(ReferenceReplay(scene), error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->Scene, scene);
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
        if (run == 0)
            firstLap = outcome->LapMilliseconds;
        else
            EXPECT_EQ(outcome->LapMilliseconds, firstLap) << scene << ": a second run differs";
    }
}

std::string SceneName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name.empty() ? "unnamed" : name;
}

INSTANTIATE_TEST_SUITE_P(BuildList, LevelReplay, ::testing::ValuesIn(LevelScenes()), SceneName);

}  // namespace

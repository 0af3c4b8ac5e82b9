#include <gtest/gtest.h>

#include "persistence/GameStatsData.h"

namespace {

constexpr const char* kNewGameTwoLevelsOneLesson =
    R"({"IsDirty":false,"Coins":0,"FirstPlay":true,"LevelsBeaten":[false,false],"LessonsLearned":[false],)"
    R"("Music":true,"Haptics":true,"Colorblind":false,"Sounds":true,"MostRecentTargetLevel":0,)"
    R"("LevelLaps":[999999999,999999999],"LevelStreaks":[0,0]})";

TEST(GameStatsData, ANewGameIsWrittenByteForByteInTheFileForm) {
    EXPECT_EQ(GameStatsData::NewGame(2, 1).ToJson(), kNewGameTwoLevelsOneLesson);
    EXPECT_EQ(
        GameStatsData().ToJson(),
        R"({"IsDirty":false,"Coins":0,"FirstPlay":false,"LevelsBeaten":[],"LessonsLearned":[],"Music":false,)"
        R"("Haptics":false,"Colorblind":false,"Sounds":false,"MostRecentTargetLevel":0,"LevelLaps":[],)"
        R"("LevelStreaks":[]})");
}

TEST(GameStatsData, ReadingGivesBackWhatWasWritten) {
    GameStatsData d = GameStatsData::NewGame(3, 2);
    d.IsDirty = true;
    d.Coins = -5;
    d.LevelsBeaten[1] = true;
    d.LessonsLearned[0] = true;
    d.Colorblind = true;
    d.MostRecentTargetLevel = 2;
    d.LevelLaps = {40000, 2147483647, 999999999};
    d.LevelStreaks = {0, 3, -2147483647 - 1};
    const auto back = GameStatsData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
    EXPECT_EQ(back->ToJson(), d.ToJson());
}

TEST(GameStatsData, KeysMatchInAnyOrderUnknownOnesAreDroppedMissingOnesKeepDefaults) {
    const auto d = GameStatsData::FromJson(
        R"({ "LevelLaps": [35000], "Extra": {"nested": [1, 2]}, "FirstPlay": true, "Coins": 7 })");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->FirstPlay);
    EXPECT_EQ(d->Coins, 7);
    EXPECT_EQ(d->LevelLaps, std::vector<int32_t>{35000});
    EXPECT_TRUE(d->LessonsLearned.empty());
    EXPECT_TRUE(d->LevelsBeaten.empty());
    EXPECT_FALSE(d->Music);
    EXPECT_EQ(d->ToJson().find("Extra"), std::string::npos);
}

TEST(GameStatsData, PaddingGrowsShortArraysWithNewGameValuesAndKeepsLongOnes) {
    GameStatsData d;
    d.LevelsBeaten = {true};
    d.LevelLaps = {1234};
    d.LevelStreaks = {4, 5, 6, 7};
    d.LessonsLearned = {true, true, true, true, true};
    EXPECT_TRUE(d.PadTo(3, 2));
    EXPECT_EQ(d.LevelsBeaten, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(d.LevelLaps, (std::vector<int32_t>{1234, GameStatsData::NoLap, GameStatsData::NoLap}));
    EXPECT_EQ(d.LevelStreaks, (std::vector<int32_t>{4, 5, 6, 7}));
    EXPECT_EQ(d.LessonsLearned.size(), 5u);
    EXPECT_FALSE(d.PadTo(3, 2));
}

}  // namespace

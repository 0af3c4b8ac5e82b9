/*
 * Pins down the text form of a save record and how it is read back. Writing has a fixed key order
 * and no spaces, so the texts are compared byte for byte; reading is looser about order and about
 * unknown or missing keys, but refuses malformed or out-of-range input with a message. Padding
 * then fits a record that was read to the current numbers of levels and lessons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/GameStatsData.h"

namespace {

constexpr const char* kNewGameTwoLevelsOneLesson =
    R"({"IsDirty":false,"Coins":0,"FirstPlay":true,"LevelsBeaten":[false,false],"LessonsLearned":[false],)"
    R"("Music":true,"Haptics":true,"Colorblind":false,"Sounds":true,"MostRecentTargetLevel":0,)"
    R"("LevelLaps":[999999999,999999999],"LevelStreaks":[0,0]})";

TEST(GameStatsData, ANewGameIsWrittenByteForByteInTheFileForm) {
    EXPECT_EQ(GameStatsData::NewGame(2, 1).ToJson(), kNewGameTwoLevelsOneLesson);
    // A default record differs from a new game: its arrays are empty and its switches, FirstPlay
    // included, are false.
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
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // literal.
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
    // Three levels and two lessons. LevelsBeaten and LevelLaps grow to 3, while the four streaks
    // and five lessons are longer already and lose nothing. The result says whether anything grew,
    // so the same call below returns false.
    EXPECT_TRUE(d.PadTo(3, 2));
    EXPECT_EQ(d.LevelsBeaten, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(d.LevelLaps, (std::vector<int32_t>{1234, GameStatsData::NoLap, GameStatsData::NoLap}));
    EXPECT_EQ(d.LevelStreaks, (std::vector<int32_t>{4, 5, 6, 7}));
    EXPECT_EQ(d.LessonsLearned.size(), 5u);
    EXPECT_FALSE(d.PadTo(3, 2));
}

// Hostile texts (a save or a cloud copy) are refused, never thrown on, with a line naming the file, the
// place and the field, so the caller can fall back to the backup.
TEST(GameStatsData, HostileTextsAreRefusedNamingTheFieldAndThePlace) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;  // parts of the message
    };
    // Positions are line and column, counted from 1: in the first text the number 1e400 starts at
    // column 15. The Coins value is one above the 32-bit maximum, and the text of spaces is one
    // byte over the size limit.
    const Case cases[] = {
        {R"({"LevelLaps":[1e400,5]})", {"saveFile.json:1:15", "number overflow", "/LevelLaps/0"}},
        {R"({"Coins":2147483648})", {"saveFile.json:1:10", "Coins", "the number 2147483648"}},
        {R"({"LevelLaps":[1.5]})", {"LevelLaps", "out of range"}},
        {R"({"FirstPlay":"yes"})", {"FirstPlay", "found string"}},
        {R"({"Coins":1,"Coins":2})", {"duplicate key \"Coins\""}},
        {"{\"Extra\":" + std::string(10000, '[') + std::string(10000, ']') + "}", {"nested deeper than 256"}},
        {std::string(GameStatsData::kMaxTextBytes + 1, ' '), {"more than the 1048576 allowed"}},
        {"[]", {"expected a JSON object"}},
        {"", {"saveFile.json:1:1", "invalid JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        EXPECT_FALSE(GameStatsData::FromJson(c.text, &error));
        for (const std::string& part : c.expected)
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
    std::string error;
    // The third argument replaces the default name saveFile.json at the start of the message.
    EXPECT_FALSE(GameStatsData::FromJson(R"({"LevelLaps":[1e400]})", &error, "the cloud saved game"));
    EXPECT_TRUE(error.starts_with("the cloud saved game:1:")) << error;
}

}  // namespace

/*
 * Tests the component that holds the player's progress record: starting a new game, changing a
 * stat, resetting, and taking in a record shorter than the build needs. The fixture puts the
 * component on a node beside a list of four lessons and sets the static level count to 3, so a new
 * game here has 3 levels and 4 lessons. Tests then drive the component and compare its record in
 * memory, the text of the save file and a count of Updated events.
 */
#include "persistence/GameStats.h"
#include "persistence/LessonList.h"
#include "persistence/PersistenceFixture.h"

namespace {

// The part of the tutorial teacher that the record needs.
class Lessons : public tw::Component, public LessonList {
public:
    size_t Count = 4;
    size_t LessonCount() const override { return Count; }
};

class GameStatsTest : public tw::test::PersistenceTest {
protected:
    GameStatsTest() {
        // This is static and outlives the test, so the destructor sets it back to 0 for whatever
        // runs next in the process.
        GameStats::BuildLevelCount = 3;
        tw::Node* node = world.CreateScene("core", 0).CreateRoot("Stats");
        stats = node->AddComponent<GameStats>();
        lessons = node->AddComponent<Lessons>();
        stats->TutorialManager = lessons;
        // In these tests Updated fires once for a new game and once for a forced change, but not
        // for an unforced change or an accepted record.
        stats->Updated.Subscribe(this, [this] { ++updates; });
    }
    ~GameStatsTest() override { GameStats::BuildLevelCount = 0; }

    GameStats* stats = nullptr;
    Lessons* lessons = nullptr;
    int updates = 0;
};

TEST_F(GameStatsTest, NoRecordStartsANewGameSizedByTheBuildAndTheTutorialAndSavesIt) {
    stats->SetStats(nullptr);
    ASSERT_TRUE(stats->GameStatsData);
    EXPECT_EQ(*stats->GameStatsData, GameStatsData::NewGame(3, 4));
    EXPECT_EQ(SaveText(), GameStatsData::NewGame(3, 4).ToJson());
    EXPECT_EQ(updates, 1);

    // Without a teacher wired there are no lessons to size.
    stats->TutorialManager = nullptr;
    stats->NewGame();
    EXPECT_TRUE(stats->GameStatsData->LessonsLearned.empty());
}

TEST_F(GameStatsTest, ChangeStatMarksDirtyAndWritesOnlyWhenForced) {
    stats->NewGame();
    const std::string saved = SaveText();
    GameStatsData& d = *stats->GameStatsData;
    // LevelsBeaten is a vector<bool>, whose [] gives a proxy object and not a bool&, so ChangeStat
    // must accept that as well as the plain integer reference of the next call.
    stats->ChangeStat(d.LevelsBeaten[1], true, false);
    stats->ChangeStat(d.LevelLaps[1], 41000, false);
    EXPECT_TRUE(d.IsDirty);
    EXPECT_TRUE(d.LevelsBeaten[1]);
    EXPECT_EQ(SaveText(), saved);
    EXPECT_EQ(updates, 1);

    // A forced change writes the whole record, so the two unforced changes above reach the disk
    // with it.
    stats->ChangeStat(d.FirstPlay, false, true);
    EXPECT_EQ(updates, 2);
    const auto onDisk = GameStatsData::FromJson(SaveText());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, d);
    EXPECT_TRUE(onDisk->IsDirty);
    EXPECT_EQ(onDisk->LevelLaps[1], 41000);
}

TEST_F(GameStatsTest, ResetGameErasesEveryProgress) {
    auto played = std::make_shared<GameStatsData>(GameStatsData::NewGame(3, 4));
    played->FirstPlay = false;
    played->LevelsBeaten = {true, true, true};
    played->LevelLaps = {1, 2, 3};
    played->LevelStreaks = {4, 5, 6};
    played->LessonsLearned = {true, true, true, true};
    stats->SetStats(played);
    stats->ResetGame();
    EXPECT_EQ(*stats->GameStatsData, GameStatsData::NewGame(3, 4));
    EXPECT_EQ(SaveText(), GameStatsData::NewGame(3, 4).ToJson());
    // The reset leaves the caller's own record as it was.
    EXPECT_FALSE(played->FirstPlay);
}

TEST_F(GameStatsTest, ARecordFromBeforeLevelsOrLessonsWereAddedKeepsItsProgress) {
    WriteSave(R"({"FirstPlay":false,"LevelsBeaten":[true],"LevelLaps":[30000],"LevelStreaks":[2],)"
              R"("LessonsLearned":[true,true]})");
    stats->SetStats(BrassOwl::SaveLoad::SaveLoadManager::LoadLocalSave());
    const GameStatsData& d = *stats->GameStatsData;
    // Entries keep their index and the missing tail gets new-game values: one beaten level grows
    // to three, two lessons grow to four.
    EXPECT_EQ(d.LevelsBeaten, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(d.LevelLaps, (std::vector<int32_t>{30000, GameStatsData::NoLap, GameStatsData::NoLap}));
    EXPECT_EQ(d.LevelStreaks, (std::vector<int32_t>{2, 0, 0}));
    EXPECT_EQ(d.LessonsLearned, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(d.FirstPlay);
    EXPECT_EQ(updates, 0);  // accepting a record does not save
}

TEST_F(GameStatsTest, PrintReportLogsTheLevelCount) {
    stats->NewGame();
    stats->PrintReport(*stats->GameStatsData);
    EXPECT_EQ(log.Count("+-+-+-+-+SAVE REPORT: +-+-+-+-+"), 1u);
    EXPECT_EQ(log.Count("LevelsBeatenLength = 3"), 1u);
}

}  // namespace

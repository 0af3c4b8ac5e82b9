/*
 * Runs wins through a VictoryReporter wired by hand to its level list, statistics, star thresholds
 * and achievements, and checks what is announced, unlocked and written to disk. A completed level
 * goes in as an index and a lap time; a report, then the victory event, an updated record and
 * achievement requests come out. The fixture collects reports and events in order and reads the
 * save file back to compare it with memory. Tests that expect unlocks sign in before booting,
 * because a request made without initialised services is logged and not kept for later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "level/LevelLoader.h"
#include "navigation/FocusOnLevel.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/services/GameServices.h"
#include "platform/storage/Storage.h"
#include "results/AchievementManager.h"
#include "results/RecordChecker.h"
#include "results/StarThresholdManager.h"
#include "results/VictoryReporter.h"
#include "support/TempFolder.h"

namespace {

// The reporter's part of a core scene, built in code, with storage in a fresh folder and (on request)
// signed-in game services. Levels 0..2; level 1 has the default thresholds, level 2 an empty entry.
class VictoryReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});
        world.Time().SetFixedFrameTime(0.1f);
        tw::Node* core = world.CreateScene("core", 0).CreateRoot("Core");
        loader = core->AddComponent<LevelLoader>();
        loader->SceneIndices = {3, 4, 5};
        stats = core->AddComponent<GameStats>();
        // A static, so a value set by another test would carry over. It is kept equal to the
        // number of scene indices above and to the level count of the new game below.
        GameStats::BuildLevelCount = 3;
        stats->SetStats(std::make_shared<GameStatsData>(GameStatsData::NewGame(3, 0)));
        thresholds = core->AddComponent<StarThresholdManager>();
        // Level 0 gets round numbers that differ from the defaults, so a test can tell which entry
        // was used. The nullopt is a level with no thresholds at all, which earns 0 stars whatever
        // the time.
        thresholds->LevelThresholds = {StarThreshold{30000, 40000, 50000}, StarThreshold{}, std::nullopt};
        achievements = core->AddComponent<AchievementManager>();
        // The level names count from one while level indices count from zero: winning level 1
        // unlocks "Level 2".
        settings.Achievements = {
            {"Level 1", "a"}, {"Level 2", "b"}, {"Level 3", "c"}, {"2 Stars", "d"}, {"3 Stars", "e"}};
        achievements->Settings = tw::AssetRef<AchievementSettings>("services/achievements.json", &settings);
        reporter = core->AddComponent<VictoryReporter>();
        reporter->LevelLoader = loader;
        reporter->GameStats = stats;
        reporter->StarThresholdManager = thresholds;
        reporter->AchievementManager = achievements;
        // The two components refer to each other, so this link can only be made once both exist.
        achievements->VictoryReporter = reporter;
        reporter->ReportVictory.Subscribe(this, [this](const VictoryReport& r) {
            reports.push_back(r);
            events.push_back("report");
            // Listeners see the record updated but not yet saved.
            tw::Storage::Current().Flush();
            // The flush pushes out any write already queued, so if the lap is missing from this
            // text, it had not been handed to storage when the listeners ran.
            savedDuringReport = tw::test::TempFolder::ReadFile(temp / "data" / "saveFile.json");
        });
        reporter->Victory.Subscribe(this, [this] { events.push_back("victory"); });
    }
    // Plays the start-up steps by hand, without a frame. Activate rebuilds StarsEarned from the
    // best laps in the record, so a test that wants other starting values changes the record
    // first.
    void Boot() {
        achievements->PreInit();
        reporter->Activate();
        achievements->Begin();
    }
    // Services are created only on request, which lets a test run without them. The loop has no
    // limit: it relies on the outcome being Succeed, and with another outcome it might never end.
    tw::GameServices& SignIn() {
        services = std::make_unique<tw::GameServices>(
            world,
            tw::GameServicesSettings{temp / "cloud", temp / "data", 0.0f, tw::SignInOutcome::Succeed, 0.0f});
        world.AddSystem(services.get());
        services->SignIn();
        while (!services->IsInitialized())
            world.Frame(0.0);
        return *services;
    }
    GameStatsData& Record() { return *stats->GameStatsData; }
    // Reads the record from disk, not from memory, so a change that was made but never saved shows
    // up as a difference. value() throws if the file does not parse, which fails the test.
    GameStatsData Saved() {
        tw::Storage::Current().Flush();
        return GameStatsData::FromJson(tw::test::TempFolder::ReadFile(temp / "data" / "saveFile.json"))
            .value();
    }

    tw::test::TempFolder temp;
    tw::World world;
    // Declared after world and therefore destroyed before it, so the world it was built on
    // outlives it.
    std::unique_ptr<tw::GameServices> services;
    LevelLoader* loader = nullptr;
    GameStats* stats = nullptr;
    StarThresholdManager* thresholds = nullptr;
    AchievementManager* achievements = nullptr;
    VictoryReporter* reporter = nullptr;
    AchievementSettings settings;
    std::vector<VictoryReport> reports;
    std::vector<std::string> events;
    std::string savedDuringReport;
};

TEST_F(VictoryReporterTest, StarRuleIsStrictAtEveryThreshold) {
    struct Row {
        int level, time, stars;
    };
    // A time must be below a threshold to earn its stars. Level 1 uses the defaults, 36000 / 48000
    // / 90000: 35999 gives three stars, 36000 already gives two, and 90000 gives none. For level
    // 0, 49999 is under 50000 only, hence one star.
    const Row rows[] = {{1, 35999, 3}, {1, 36000, 2}, {1, 47999, 2}, {1, 48000, 1}, {1, 89999, 1},
                        {1, 90000, 0}, {1, 0, 3},     {0, 29999, 3}, {0, 49999, 1}, {0, 50000, 0},
                        {2, 1, 0},     {3, 1, 0},     {-1, 1, 0}};  // empty entry, past the table, negative
    for (const Row& r : rows)
        EXPECT_EQ(reporter->StarCount(r.level, r.time), r.stars) << "level " << r.level << " at " << r.time;
}

TEST_F(VictoryReporterTest, RunsReportNewWinRecordAndStarsAgainstWhatCameBefore) {
    SignIn();
    Boot();
    EXPECT_EQ(reporter->StarsEarned, (std::vector<int>{0, 0, 0}));

    // 50000 is not below 48000 but is below 90000, so the first win earns one star.
    reporter->LevelCompleted(1, 50000);
    ASSERT_EQ(reports.size(), 1u);
    // A reference into the vector, good only until the next completed level, when push_back may
    // move the elements. Each report is therefore checked before the next run.
    const VictoryReport& first = reports[0];
    EXPECT_EQ(first.Level, 1);
    EXPECT_EQ(first.LapTime, 50000);
    EXPECT_EQ(first.StarCount, 1);
    EXPECT_TRUE(first.NewWin);
    EXPECT_TRUE(first.NewRecord);  // no lap yet: 999999999
    EXPECT_TRUE(first.NewStarCount);
    EXPECT_TRUE(services->IsUnlocked("Level 2"));
    EXPECT_EQ(events, (std::vector<std::string>{"report", "victory"}));
    EXPECT_EQ(savedDuringReport.find("50000"), std::string::npos);  // saved only after the listeners
    EXPECT_EQ(Saved().LevelLaps[1], 50000);
    EXPECT_TRUE(Saved().LevelsBeaten[1]);

    // Slower than the lap of 50000 and again one star: neither the lap nor the star count beats
    // what is stored, so every "new" flag is false.
    reporter->LevelCompleted(1, 60000);
    const VictoryReport& second = reports[1];
    EXPECT_FALSE(second.NewWin);
    EXPECT_FALSE(second.NewRecord);
    EXPECT_EQ(second.StarCount, 1);
    EXPECT_FALSE(second.NewStarCount);
    EXPECT_EQ(Saved().LevelLaps[1], 50000);

    // 40000 lies between 36000 and 48000, so the count rises from one star to two.
    reporter->LevelCompleted(1, 40000);
    const VictoryReport& third = reports[2];
    EXPECT_FALSE(third.NewWin);
    EXPECT_TRUE(third.NewRecord);
    EXPECT_EQ(third.StarCount, 2);
    EXPECT_TRUE(third.NewStarCount);
    EXPECT_EQ(reporter->StarsEarned[1], 2);
    EXPECT_EQ(Saved().LevelLaps[1], 40000);

    // A slower win never lowers the stars kept for the run; the next start rebuilds them from the best lap.
    reporter->LevelCompleted(1, 95000);
    // 95000 is past the last threshold and earns 0 stars by itself, yet the 2 from the earlier run
    // stays.
    EXPECT_EQ(reporter->StarsEarned[1], 2);
    // With these limits the best lap of 40000 is only below 45000, which makes one star. Activate
    // therefore replaces the kept 2 with 1: it recomputes and does not take the higher value.
    thresholds->LevelThresholds[1] = StarThreshold{10000, 20000, 45000};
    reporter->Activate();
    EXPECT_EQ(reporter->StarsEarned, (std::vector<int>{0, 1, 0}));
}

TEST_F(VictoryReporterTest, StarAchievementsNeedEveryLevelAtTwoOrThreeStars) {
    SignIn();
    // Replaces the empty entry, since a level that can earn no stars would keep both star
    // achievements out of reach.
    thresholds->LevelThresholds[2] = StarThreshold{};
    Boot();
    reporter->LevelCompleted(0, 35000);  // 2 stars
    reporter->LevelCompleted(1, 40000);  // 2 stars; level 2 still has none
    EXPECT_FALSE(services->IsUnlocked("2 Stars"));
    // The levels now stand at 2, 2 and 3 stars. That meets "at least two everywhere", while the
    // two levels at 2 still hold back "3 Stars".
    reporter->LevelCompleted(2, 20000);  // 3 stars
    EXPECT_TRUE(services->IsUnlocked("2 Stars"));
    EXPECT_FALSE(services->IsUnlocked("3 Stars"));
    reporter->LevelCompleted(0, 100);
    reporter->LevelCompleted(1, 100);
    EXPECT_TRUE(services->IsUnlocked("3 Stars"));
    // Levels 0 and 1 were each won twice, but their names appear once.
    EXPECT_EQ(services->UnlockedAchievements(),
              (std::vector<std::string>{"Level 1", "Level 2", "Level 3", "2 Stars", "3 Stars"}));
}

TEST_F(VictoryReporterTest, ALevelWithoutItsOwnAchievementUnlocksNone) {
    // With "Level 3" left out, the entry at index 2 is "2 Stars". A lookup by position instead of
    // by name would unlock that one for level 2, and this test would catch it.
    settings.Achievements = {{"Level 1", "a"}, {"Level 2", "b"}, {"2 Stars", "d"}, {"3 Stars", "e"}};
    SignIn();
    Boot();
    reporter->LevelCompleted(2, 20000);
    EXPECT_TRUE(services->UnlockedAchievements().empty());
}

TEST_F(VictoryReporterTest, WithoutInitialisedServicesNothingIsUnlocked) {
    Boot();
    tw::LogCapture log;
    reporter->LevelCompleted(0, 100);
    EXPECT_EQ(log.Count("GameServices not initialized"), 1u);
    // Signing in afterwards shows that the earlier request was dropped and not queued.
    SignIn();
    EXPECT_TRUE(services->UnlockedAchievements().empty());
}

TEST_F(VictoryReporterTest, EveryBeatenLevelsAchievementIsRequestedAtStart) {
    // Set before Boot, because the start-up steps read it. The gap at level 1 shows that beaten
    // levels are picked one by one and not counted up to the highest.
    Record().LevelsBeaten = {true, false, true};
    SignIn();
    Boot();
    EXPECT_EQ(services->UnlockedAchievements(), (std::vector<std::string>{"Level 1", "Level 3"}));
}

TEST_F(VictoryReporterTest, TutorialSavesFirstPlayOnceAndAnnouncesEveryTime) {
    Boot();
    Record().FirstPlay = true;
    int saves = 0, beaten = 0;
    stats->Updated.Subscribe(this, [&] { ++saves; });
    reporter->BeatTutorial.Subscribe(this, [&] { ++beaten; });
    // The first call clears FirstPlay and saves. The second finds it already false and skips the
    // save, but still raises BeatTutorial.
    reporter->TutorialCompleted();
    reporter->TutorialCompleted();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(beaten, 2);
    EXPECT_FALSE(Saved().FirstPlay);
    EXPECT_TRUE(reports.empty());
}

TEST_F(VictoryReporterTest, LevelOutsideTheListIsLoggedAndRecordsNothing) {
    Boot();
    tw::LogCapture log;
    int saves = 0;
    stats->Updated.Subscribe(this, [&] { ++saves; });
    // Three levels make 0 to 2 the valid range, so 3 is the first index past the end and -1 the
    // first before it. Both are turned away before any report or save.
    reporter->LevelCompleted(3, 1000);
    reporter->LevelCompleted(-1, 1000);
    EXPECT_EQ(log.CountContaining("is not in the level list"), 2u);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(saves, 0);
}

TEST_F(VictoryReporterTest, RecordCheckerAnnouncesTheLatestScoreOnceTheCameraHasMoved) {
    tw::Node* node = world.CreateScene("checker", 1).CreateRoot("Checker");
    // Kept inactive while its references are filled in, so that the checker does not start with
    // some of them unset.
    node->SetActive(false);
    auto* core = node->AddComponent<GameCore>();
    core->VictoryReporter = reporter;
    core->LevelLoader = loader;
    core->GameStats = stats;
    auto* focuser = node->AddComponent<FocusOnLevel>();
    core->CamFocuser = focuser;
    auto* checker = node->AddComponent<RecordChecker>();
    checker->GameCore = core;
    checker->StarThresholdManager = thresholds;
    // 29000 is below 30000 for three stars, and 47000 lies between 36000 and 48000 for two. Level
    // 2 stays at 0 despite its fast lap because its entry is empty.
    Record().LevelLaps = {29000, 47000, 1000};
    tw::LogCapture log;
    node->SetActive(true);
    world.Frame(0.0);  // Start
    EXPECT_EQ(checker->CurrentStars, (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(log.Count("<color=red>why is this reached</color>"), 1u);  // level 2's empty entry

    std::vector<std::pair<int, int>> scores;
    checker->NewStarScore.Subscribe(this, [&](int level, int stars) { scores.emplace_back(level, stars); });
    Boot();
    focuser->DoneShifting.Raise();  // a glide into a level before any win: nothing due, nothing logged
    EXPECT_TRUE(scores.empty());
    reporter->LevelCompleted(0, 45000);
    EXPECT_TRUE(scores.empty());  // waits for the camera
    focuser->DoneShifting.Raise();
    // 45000 on level 0 is worth one star, although the stored lap of 29000 is worth three. The
    // checker announces the score of the run just finished, not the best one.
    EXPECT_EQ(scores, (std::vector<std::pair<int, int>>{{0, 1}}));
    // The first announcement used up the pending score, so another camera move has nothing to
    // tell.
    focuser->DoneShifting.Raise();
    EXPECT_EQ(scores.size(), 1u);
    EXPECT_EQ(log.Count("<color=red><b>why is this reached?</b></color>"), 0u);

    checker->SetEnabled(false);  // a disabled checker hears nothing
    reporter->LevelCompleted(1, 1000);
    focuser->DoneShifting.Raise();
    EXPECT_EQ(scores.size(), 1u);
}

}  // namespace

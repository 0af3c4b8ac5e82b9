/*
 * Plays wins through a small world and counts what reaches the local store and the saved prompt
 * count. A reported win goes from the reporter to the prompt, which holds its request until the
 * results display raises its event; the store then answers in later frames. Each GameRun has its
 * own world and store, while the folder passed in carries the saved count from one run to the
 * next. The last test drives the store alone, without the prompt.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameCore.h"
#include "level/LevelLoader.h"
#include "persistence/GameStats.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/services/StoreReview.h"
#include "platform/storage/Storage.h"
#include "results/StarThresholdManager.h"
#include "results/VictoryReporter.h"
#include "services/ReviewPrompt.h"
#include "support/TempFolder.h"
#include "ui/ThreeStarDisplay.h"

namespace {

using BrassOwl::SaveLoad::SaveLoadManager;

// One run of the game as far as the review prompt sees it: the reporter of five levels, the results
// display (whose SafeToShowPopup the test raises) and the local store, on a 20 ms virtual frame.
// Runs share the preference folder, as restarts of one installation do.
struct GameRun {
    explicit GameRun(const tw::test::TempFolder& temp) {
        // Storage is chosen before any component exists, so nothing they load or save can land in
        // another folder.
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});
        world.Time().SetFixedFrameTime(0.02f);
        tw::Node* root = world.CreateScene("core", 0).CreateRoot("Core");
        auto* loader = root->AddComponent<LevelLoader>();
        // The scene indices, BuildLevelCount, the new game's stats and the thresholds all describe
        // the same five levels; change them together.
        loader->SceneIndices = {3, 4, 5, 6, 7};
        auto* stats = root->AddComponent<GameStats>();
        GameStats::BuildLevelCount = 5;
        stats->SetStats(std::make_shared<GameStatsData>(GameStatsData::NewGame(5, 0)));
        auto* thresholds = root->AddComponent<StarThresholdManager>();
        thresholds->LevelThresholds.assign(5, StarThreshold{});
        reporter = root->AddComponent<VictoryReporter>();
        reporter->LevelLoader = loader;
        reporter->GameStats = stats;
        reporter->StarThresholdManager = thresholds;
        display = root->AddComponent<ThreeStarDisplay>();
        prompt = root->AddComponent<ReviewPrompt>();
        // No scene file fills these references here, so they are set by hand before Init runs.
        prompt->_reporter = reporter;
        prompt->_starDisplay = display;
        reporter->Activate();
        prompt->Init();
    }
    // A won level whose results display then finishes, and a second for the store to answer.
    void WinAndFinish(int level) {
        reporter->LevelCompleted(level, 30000);
        display->SafeToShowPopup.Raise();
        // 50 frames of 0.02 s make 1 s of virtual time, without real waiting.
        for (int i = 0; i < 50; ++i)
            world.Frame(0.02);
    }

    tw::World world;
    // Declared after the world it is built on, so it is also destroyed before it.
    tw::StoreReview store{world};
    VictoryReporter* reporter = nullptr;
    ThreeStarDisplay* display = nullptr;
    ReviewPrompt* prompt = nullptr;
};

TEST(ReviewPrompt, AsksOnlyAfterALevelBeyondTheThirdOncePerRunAndThreeTimesInAll) {
    tw::test::TempFolder temp;
    {
        GameRun run(temp);
        // Levels count from 0, so these are the first three and index 3 is the first that may ask.
        for (int level : {0, 1, 2})
            run.WinAndFinish(level);
        EXPECT_EQ(run.store.RequestsMade(), 0);
        EXPECT_EQ(SaveLoadManager::GetAndroidPromptCount(), 0);
        run.reporter->LevelCompleted(3, 30000);
        EXPECT_EQ(run.store.RequestsMade(), 0);  // waits for the results display
        // Capture starts here, so the log counts below cover only the win that follows.
        tw::LogCapture log;
        run.WinAndFinish(3);
        // The number logged is what was left before this request: 3 with a saved count of 0, which
        // then becomes 1.
        EXPECT_EQ(log.Count("Using one of: 3 prompts left"), 1u);
        EXPECT_EQ(log.Count("***Prompting review on android"), 1u);
        EXPECT_EQ(run.store.RequestsMade(), 1);
        EXPECT_EQ(run.store.FlowsLaunched(), 1);
        EXPECT_EQ(SaveLoadManager::GetAndroidPromptCount(), 1);
        run.WinAndFinish(4);  // a second win in the same run asks nothing
        run.WinAndFinish(0);
        EXPECT_EQ(run.store.RequestsMade(), 1);
    }
    // The first run left the count at 1, so the restart number is also the total expected after
    // its request.
    for (int restart = 2; restart <= 3; ++restart) {
        GameRun run(temp);  // the count survives restarts
        // An early level does not use up the run's one request: level 4 can still ask afterwards.
        run.WinAndFinish(0);
        EXPECT_EQ(run.store.RequestsMade(), 0);
        run.WinAndFinish(4);
        EXPECT_EQ(run.store.RequestsMade(), 1);
        EXPECT_EQ(SaveLoadManager::GetAndroidPromptCount(), restart);
    }
    // Three prompts are already saved, so 3 - 3 = 0 are left: the message is still logged, but no
    // request follows.
    GameRun run(temp);
    tw::LogCapture log;
    run.WinAndFinish(4);
    EXPECT_EQ(log.Count("Using one of: 0 prompts left"), 1u);
    EXPECT_EQ(log.Count("***Prompting review on android"), 0u);
    EXPECT_EQ(run.store.RequestsMade(), 0);
    EXPECT_EQ(SaveLoadManager::GetAndroidPromptCount(), 3);
}

TEST(ReviewPrompt, ARequestTheStoreCannotServeStillUsesAPrompt) {
    tw::test::TempFolder temp;
    GameRun run(temp);
    run.store.ScriptRequestFailure("store unavailable");
    run.WinAndFinish(3);
    EXPECT_EQ(run.store.RequestsMade(), 1);
    EXPECT_EQ(run.store.FlowsLaunched(), 0);  // nothing launched after the failed request
    EXPECT_EQ(run.store.PendingAnswers(), 0u);
    EXPECT_EQ(SaveLoadManager::GetAndroidPromptCount(), 1);
}

TEST(StoreReview, TheLocalStoreLogsItsMissingSheetOnceAndAnswersEveryRequestLater) {
    tw::World world;
    world.Time().SetFixedFrameTime(0.02f);
    tw::StoreReview store(world);
    tw::LogCapture log;
    int answers = 0;
    tw::ReviewToken token;
    store.RequestReviewFlow([&](tw::ReviewToken t, std::string error) {
        ++answers;
        token = t;
        EXPECT_TRUE(error.empty());
    });
    EXPECT_EQ(answers, 0);  // never inside the request
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02);
    // Fatal on failure, because the launches below need the token that this answer fills in.
    ASSERT_EQ(answers, 1);
    for (int i = 0; i < 2; ++i)
        store.LaunchReviewFlow(token, [&] { ++answers; });
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02);
    // One answer to the request plus one for each of the two launches with the same token.
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(store.FlowsLaunched(), 2);
    EXPECT_EQ(log.CountContaining("Store review requested"), 1u);
}

}  // namespace

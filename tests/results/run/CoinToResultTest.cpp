#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicPlayer.h"
#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "input/BeatCounter.h"
#include "level/SceneCore.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/LayerNames.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Layers.h"
#include "platform/scene/World.h"
#include "platform/storage/Storage.h"
#include "results/CoinOperator.h"
#include "results/LevelStopwatch.h"
#include "results/VictoryDanceAnimator.h"
#include "results/VictoryReporter.h"
#include "results/VictoryZone.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The shipped content with a minimal core scene and one level built from the shipped prefabs
// (tests/data/results), as build indices 0 and 3; the save file goes to a fresh data folder. Every engine
// system a headless run has: the sound engine on its manual device, physics, animation, scene loading.
class CoinToResult : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        const fs::path source(TW_SOURCE_DIR);
        fs::copy(source / "content", temp / "content", fs::copy_options::recursive);
        fs::copy_file(source / "tests/data/results/core.json", temp / "content/scenes/it-core.json");
        fs::copy_file(source / "tests/data/results/level.json", temp / "content/scenes/it-level.json");
        tw::test::TempFolder::WriteFile(temp / "content/build.json",
                                        R"({"scenes": ["scenes/it-core.json", "scenes/it-capture.json",
                                            "scenes/it-tutorial.json", "scenes/it-level.json"]})");
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});

        std::string error;
        auto paths = tw::ContentPaths::At(temp / "content", error);
        ASSERT_TRUE(paths) << error;
        auto builds = tw::BuildList::Load(*paths, error);
        ASSERT_TRUE(builds) << error;
        GameStats::BuildLevelCount = static_cast<size_t>(builds->Count() - 3);

        tw::AudioSystem::Settings sound;
        sound.bankFile = paths->Root() / "audio" / "bank.json";
        sound.manualDevice = true;
        audio = std::make_unique<tw::AudioSystem>(sound);
        world = std::make_unique<tw::World>();
        world->Time().SetFixedFrameTime(kFrame);
        world->AddSystem(audio.get());
        const fs::path physicsFile = paths->Root() / "physics.json";
        tw::LoadLayerNames(physicsFile);
        tw::PhysicsSettings settings;
        ASSERT_EQ(settings.ReadFile(physicsFile), "");
        physics = std::make_unique<tw::PhysicsWorld>(*world, settings);
        world->AddSystem(&animation);
        loading = std::make_unique<tw::SceneLoading>(*world, *paths, *builds);
    }
    void TearDown() override {
        while (world->Scenes().size() > 1)
            world->UnloadScene(*world->Scenes().front());
        loading.reset();
        world->RemoveSystem(&animation);
        physics.reset();
        world.reset();
        audio.reset();
    }

    // Frames until `done` holds, at most `seconds` of game time.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            world->Frame(0.0);
        }
        return done();
    }
    double Now() const { return world->Time().Time(); }

    tw::test::TempFolder temp;
    tw::LogCapture log;
    std::unique_ptr<tw::AudioSystem> audio;
    std::unique_ptr<tw::World> world;
    std::unique_ptr<tw::PhysicsWorld> physics;
    tw::AnimationSystem animation;
    std::unique_ptr<tw::SceneLoading> loading;
};

TEST_F(CoinToResult, DispenseLaunchGoalDanceOnTheBeatAndTheRecordOnDisk) {
    std::string error;
    ASSERT_TRUE(loading->LoadSceneNow(0, &error)) << error;
    auto* driver = world->FindObjectOfType<CoreFunctionCaller>();
    ASSERT_TRUE(driver);
    driver->OkGo();  // the boot load: no save yet, a new game
    ASSERT_TRUE(RunUntil([&] { return driver->Discovered(); }, 5.0));
    driver->PlayedLogoAnim();
    GameCore* core = world->FindObjectOfType<GameCore>();
    core->CoreMusicPlayer->TurnOn();

    ASSERT_TRUE(loading->LoadSceneNow(3, &error)) << error;
    auto* hub = world->FindObjectOfType<SceneCore>();
    ASSERT_TRUE(hub && !hub->PlayingSolo);
    core->StateController->SetState(core->StateController->InGameState);
    hub->PrepareLevel();  // as the registry does when the camera arrives
    hub->ActivateLevel();

    CoinOperator* op = hub->CoinOperator.Get();
    VictoryZone* goal = hub->VictoryZone.Get();
    LevelStopwatch* clock = goal->Stopwatch.Get();
    VictoryDanceAnimator* dancer = goal->VictoryDanceAnimator.Get();
    ASSERT_TRUE(op && goal && clock && dancer && hub->BeatCounter);
    const tw::Animator* dance = dancer->_animator.Get();
    double dispensed = -1, reached = -1;
    std::vector<double> beats, jumps;
    std::vector<VictoryReport> reports;
    op->Dispensed.Subscribe(this, [&] { dispensed = Now(); });
    goal->GoalReached.Subscribe(this, [&] { reached = Now(); });
    hub->BeatCounter->DoBeat.Subscribe(this, [&] { beats.push_back(Now()); });
    core->VictoryReporter->ReportVictory.Subscribe(this,
                                                   [&](const VictoryReport& r) { reports.push_back(r); });

    op->Dispense();  // the dispense button
    bool wasJumping = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool jumping = dance->IsInState("Jump");
            if (jumping && !wasJumping) jumps.push_back(Now());
            wasJumping = jumping;
            return !reports.empty();
        },
        20.0))
        << "the ball never finished the run";

    // The ball flew from the dispenser into the goal, and the clock ran from the coin to the goal.
    ASSERT_GT(dispensed, 0.0);
    ASSERT_GT(reached, dispensed);
    const VictoryReport& report = reports.front();
    EXPECT_EQ(report.Level, 0);
    EXPECT_EQ(report.LapTime, goal->TimeOnEntry());
    EXPECT_NEAR(report.LapTime, (reached - dispensed) * 1000.0, 1000.0 * kFrame + 1.0);
    EXPECT_GT(report.LapTime, 300);  // the dispenser's animation, then the flight
    EXPECT_LT(report.LapTime, 1500);
    EXPECT_EQ(report.StarCount, 2);  // thresholds 100 / 1500 / 3000
    EXPECT_EQ(report.StarCount, core->VictoryReporter->StarCount(0, report.LapTime));
    EXPECT_TRUE(report.NewWin);
    EXPECT_TRUE(report.NewRecord);

    // Three jumps, each started in the frame of a beat of the level's music, after the pose.
    ASSERT_EQ(jumps.size(), 3u);
    for (double j : jumps) {
        bool onBeat = false;
        for (double b : beats)
            onBeat |= std::abs(b - j) < 1e-9;
        EXPECT_TRUE(onBeat) << "a jump at " << j << " s with no beat in its frame";
    }
    EXPECT_GT(jumps.front(), reached + VictoryDanceAnimator::PoseDelay);
    const double beatPeriod = 60.0 / 96.0;
    EXPECT_NEAR(jumps[1] - jumps[0], beatPeriod, 2.0 * kFrame);
    EXPECT_NEAR(jumps[2] - jumps[1], beatPeriod, 2.0 * kFrame);

    // The record holds the lap in milliseconds, and so does the save file on disk.
    const GameStatsData& record = *core->GameStats->GameStatsData;
    EXPECT_TRUE(record.LevelsBeaten[0]);
    EXPECT_EQ(record.LevelLaps[0], report.LapTime);
    tw::Storage::Current().Flush();
    auto saved = GameStatsData::FromJson(tw::test::TempFolder::ReadFile(temp / "data" / "saveFile.json"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->LevelsBeaten[0]);
    EXPECT_EQ(saved->LevelLaps[0], report.LapTime);

    // The game went back to the carousel, and a fourth beat is not danced.
    EXPECT_EQ(core->StateController->CurrentState, core->StateController->LevelsState);
    RunUntil([] { return false; }, 2.0);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(dancer->JumpCount(), 3);
    EXPECT_TRUE(dance->IsInState("Idle"));
    for (const tw::LogLine& line : log.Lines())
        EXPECT_NE(line.level, tw::LogLevel::Error) << line.text;
}

}  // namespace

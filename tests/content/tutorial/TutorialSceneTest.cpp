#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "contraptions/Launch_Finger.h"
#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "core/LoadingScreen.h"
#include "core/StateController.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "level/TriggerZone.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "results/CoinOperator.h"
#include "support/GameRig.h"
#include "support/TempFolder.h"
#include "ui/Blinker.h"

namespace {

using tw::test::TempFolder;

constexpr int kTutorialBuildIndex = 2;
constexpr glm::vec3 kGoal{0.07f, 0.17f, 0.0f};  // where the tutorial's goal stands

void Tap(tw::test::GameRig& rig) {
    for (const auto kind : {tw::InputEvent::Kind::PointerDown, tw::InputEvent::Kind::PointerUp}) {
        tw::InputEvent e;
        e.kind = kind;
        e.source = tw::PointerSource::Touch;
        e.position = {225.0f, 400.0f};
        tw::Input::Enqueue(e);
        rig.Frames(1);
    }
}

bool RunUntil(tw::test::GameRig& rig, const std::function<bool()>& done, int limit,
              const std::function<void()>& each = {}) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        rig.Frames(1);
        if (each) each();
    }
    return done();
}

// The ball lies still in the launch cup, where a tap fires it.
bool BallRestsInCup(tw::World& world) {
    const Launch_Finger* cup = world.FindObjectOfType<Launch_Finger>();
    const TriggerZone* zone = cup ? cup->GetComponent<TriggerZone>() : nullptr;
    const BallCore* ball = world.FindObjectOfType<BallCore>();
    const tw::RigidBody* body =
        ball && ball->BallObj ? ball->BallObj->GetComponent<tw::RigidBody>() : nullptr;
    return zone && zone->IsOccupied && body && ball->IsPresent && glm::length(body->Velocity()) < 0.02f;
}

// The whole game on the virtual clock, headless, on the player's folders.
struct Game {
    static Options Files(const std::filesystem::path& data, const std::filesystem::path& cloud) {
        tw::Screen::Set(450, 800, 167.0f);
        Options options;
        options.dataDir = data.string();
        options.cloudDir = cloud.string();
        return options;
    }
    Game(const std::filesystem::path& data, const std::filesystem::path& cloud) : rig(Files(data, cloud)) {
        EXPECT_TRUE(rig.Ok()) << "the game did not start";
        if (!rig.Ok()) return;
        hub = rig.World().FindObjectOfType<GameCore>(true);
        driver = rig.World().FindObjectOfType<CoreFunctionCaller>(true);
        loading = rig.World().FindObjectOfType<LoadingScreen>(true);
        lids = rig.World().FindObjectOfType<Blinker>(true);
    }
    ~Game() { GameStats::BuildLevelCount = 0; }

    const std::string& State() const { return hub->StateController->CurrentState; }
    SceneCore* Tutorial() const { return hub->SceneCoreFinder->TutorialSceneCore.Get(); }
    bool TutorialSceneLoaded() {
        for (const auto& scene : rig.World().Scenes())
            if (scene->BuildIndex == kTutorialBuildIndex) return true;
        return false;
    }
    bool BootScreensGone() const {
        if (!loading) return true;
        for (const tw::Image* image : loading->GetNode()->GetComponentsInChildren<tw::Image>())
            if (image->RaycastTarget) return false;
        return true;
    }
    bool EyesOpen() const { return lids && !lids->MidLerp && lids->ReadAlpha() == 0.0f; }
    bool ReadyOnCarousel() const {
        const ::Scroller& carousel = *hub->Scroller;
        const auto& cores = hub->SceneCoreFinder->PresentSceneCores;
        const auto target = static_cast<size_t>(carousel.TargetGroove());
        return driver && driver->Initialised() && BootScreensGone() &&
               State() == hub->StateController->LevelsState && carousel.IsSettled() &&
               target < cores.size() && cores[target] && !cores[target]->IsTutorial &&
               !hub->CamFocuser->IsShifting();
    }

    tw::test::GameRig rig;
    GameCore* hub = nullptr;
    CoreFunctionCaller* driver = nullptr;
    LoadingScreen* loading = nullptr;
    Blinker* lids = nullptr;
};

TEST(TutorialPlayThrough, ANewPlayerTapsOnceAndLandsOnTheCarousel) {
    TempFolder temp;
    const std::filesystem::path data = temp / "data", cloud = temp / "cloud";
    {
        tw::LogCapture log;
        Game game(data, cloud);
        ASSERT_TRUE(game.hub);
        ASSERT_TRUE(RunUntil(
            game.rig,
            [&] {
                return game.Tutorial() && game.Tutorial()->IsActive && game.BootScreensGone() &&
                       game.EyesOpen() && BallRestsInCup(game.rig.World());
            },
            1500))
            << "state " << game.State();
        EXPECT_EQ(game.State(), game.hub->StateController->TutorialState);
        EXPECT_FALSE(game.Tutorial()->CoinOperator) << "the ball is there without a coin";
        ASSERT_TRUE(game.hub->GameStats->GameStatsData);
        EXPECT_TRUE(game.hub->GameStats->GameStatsData->FirstPlay);

        // One tap lobs the ball through the hoop into the goal.
        const BallCore* ball = game.Tutorial()->BallCore.Get();
        ASSERT_TRUE(ball);
        Tap(game.rig);
        ASSERT_TRUE(RunUntil(
            game.rig, [&] { return !ball->IsPresent; }, 120))
            << "the ball never left play";
        EXPECT_LT(glm::length(ball->LastKnownPlace() - kGoal), 0.045f)
            << "the ball left play away from the goal";

        // The dance ends on the beat; the director shuts the eyes, unloads the tutorial and opens the row.
        ASSERT_TRUE(RunUntil(
            game.rig,
            [&] { return !game.TutorialSceneLoaded() && game.ReadyOnCarousel() && game.EyesOpen(); },
            60 * 20))
            << "state " << game.State();
        EXPECT_FALSE(game.Tutorial());
        EXPECT_EQ(game.hub->Scroller->TargetGroove(), 0);
        EXPECT_FALSE(game.hub->Scroller->Focused);
        for (const tw::LogLine& line : log.Lines())
            EXPECT_NE(line.level, tw::LogLevel::Error) << line.text;

        const std::optional<GameStatsData> saved =
            GameStatsData::FromJson(TempFolder::ReadFile(data / "saveFile.json"));
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->FirstPlay);
    }
    {
        Game again(data, cloud);
        ASSERT_TRUE(again.hub);
        bool sawTutorial = false;
        EXPECT_TRUE(RunUntil(
            again.rig, [&] { return again.ReadyOnCarousel(); }, 1500,
            [&] {
                sawTutorial |=
                    again.TutorialSceneLoaded() || again.State() == again.hub->StateController->TutorialState;
            }))
            << "state " << again.State();
        EXPECT_FALSE(sawTutorial) << "a returning player skips the tutorial";
    }
}

// Opened alone, as a level author tries it: wherever a stray ball comes down it ends back in the cup
// alive, and a tap still finishes the tutorial on the scene's own music.
TEST(TutorialSolo, StrayBallsReturnToTheCupAndATapFinishes) {
    tw::Screen::Set(450, 800, 167.0f);
    tw::LogCapture log;
    Options options;
    options.solo = "scenes/tutorial.json";
    tw::test::GameRig rig(options);
    ASSERT_TRUE(rig.Ok());
    tw::World& world = rig.World();
    SceneCore* level = world.FindObjectOfType<SceneCore>();
    ASSERT_TRUE(level && level->PlayingSolo && level->IsTutorial);
    BallCore* ball = level->BallCore.Get();
    ASSERT_TRUE(ball);
    ASSERT_TRUE(RunUntil(
        rig, [&] { return BallRestsInCup(world); }, 120));

    // Drops across the machine, left of and right of the goal's column.
    for (const float x : {-0.135f, -0.1f, -0.04f, 0.0f, 0.03f, 0.125f, 0.14f}) {
        ball->MoveRb({x, 0.5f, 0.0f});
        rig.Frames(2);  // the cup's zone hears the ball leave
        ASSERT_FALSE(BallRestsInCup(world));
        bool alive = true;
        const bool back = RunUntil(
            rig, [&] { return BallRestsInCup(world); }, 600, [&] { alive &= ball->IsPresent; });
        EXPECT_TRUE(back && alive) << "dropped at x = " << x << ", now at " << ball->CurrentPos().x << ", "
                                   << ball->CurrentPos().y;
    }

    Tap(rig);
    EXPECT_TRUE(RunUntil(
        rig, [&] { return !ball->IsPresent; }, 120));
    EXPECT_TRUE(RunUntil(
        rig, [&] { return !level->IsActive; }, 60 * 10))
        << "the dance never finished";
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0u);
}

}  // namespace

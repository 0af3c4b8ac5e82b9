#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/ReplayRun.h"
#include "contraptions/Launch_Finger.h"
#include "core/CoreFunctionCaller.h"
#include "core/GameCore.h"
#include "core/LoadingScreen.h"
#include "core/SceneDirector.h"
#include "core/StateController.h"
#include "input/FingerTimer.h"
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
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "replay/ReplayPlayer.h"
#include "results/CoinOperator.h"
#include "support/GameRig.h"
#include "support/TempFolder.h"
#include "tutorial/ControlsTips.h"
#include "tutorial/TutorialTeacher.h"
#include "tutorial/UITips.h"
#include "ui/Blinker.h"
#include "ui/ChangeStateButton.h"
#include "ui/DispenseButton.h"
#include "ui/LoadTutorialButton.h"
#include "ui/RaycastBlocker.h"

namespace {

using tw::test::TempFolder;

constexpr int kTutorialBuildIndex = 2;
constexpr int kFps = 60;
constexpr glm::vec2 kScreenCentre{225.0f, 400.0f};
enum Lesson { Tap = 0, Hold = 1, Release = 2, Swipe = 3, Coin = 4, LessonCount = 5 };

void Pointer(tw::test::GameRig& rig, tw::InputEvent::Kind kind, glm::vec2 at = kScreenCentre) {
    tw::InputEvent e;
    e.kind = kind;
    e.source = tw::PointerSource::Touch;
    e.position = at;
    tw::Input::Enqueue(e);
    rig.Frames(1);
}

// The finger down for `frames` frames, then up.
void Press(tw::test::GameRig& rig, int frames) {
    Pointer(rig, tw::InputEvent::Kind::PointerDown);
    rig.Frames(frames - 1);
    Pointer(rig, tw::InputEvent::Kind::PointerUp);
}

// The dispense action, as the replays and the reference runs give it.
void Dispense(tw::test::GameRig& rig) {
    for (const bool down : {true, false}) {
        tw::InputEvent e;
        e.kind = down ? tw::InputEvent::Kind::KeyDown : tw::InputEvent::Kind::KeyUp;
        e.key = tw::Key::Return;
        tw::Input::Enqueue(e);
        rig.Frames(1);
    }
}

// A touch at the middle of a control of the interface.
void Press(tw::test::GameRig& rig, const tw::Component* control) {
    ASSERT_TRUE(control);
    glm::vec3 corners[4];
    tw::RectTransform::Of(*control->GetNode()).GetWorldCorners(corners);
    const glm::vec2 middle = glm::vec2(corners[0] + corners[2]) * 0.5f;
    Pointer(rig, tw::InputEvent::Kind::PointerDown, middle);
    Pointer(rig, tw::InputEvent::Kind::PointerUp, middle);
}
BrassOwl::MenuUI::DispenseButton* CoinButton(tw::test::GameRig& rig) {
    return rig.World().FindObjectOfType<BrassOwl::MenuUI::DispenseButton>(true);
}
void PressCoinButton(tw::test::GameRig& rig) {
    Press(rig, CoinButton(rig));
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

const TriggerZone* ZoneNamed(tw::World& world, std::string_view name) {
    std::vector<TriggerZone*> zones;
    world.FindObjectsOfType(zones, true);
    for (const TriggerZone* zone : zones)
        if (zone->GetNode()->Name == name) return zone;
    return nullptr;
}

// The ball lies still in the zone of that name: "Cup" (the tap), "PlungerCheckpoint", "BasketCheckpoint".
bool BallRestsIn(tw::World& world, std::string_view place) {
    const TriggerZone* zone = ZoneNamed(world, place);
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
    bool TutorialReady() {
        return Tutorial() && Tutorial()->IsActive && BootScreensGone() && EyesOpen() &&
               BallRestsIn(rig.World(), "Cup");
    }
    // The tip the level's panel shows (3: none) and the interface's swipe tip.
    int Tip() const { return hub->TutorialTeacher->ControlsTips->CurrentTip(); }
    bool SwipeTipPlays() const { return hub->TutorialTeacher->UITips->IsPlaying(Swipe); }
    bool Learned(int lesson) const { return hub->TutorialTeacher->IsLearned(lesson); }
    std::vector<bool> Saved(const std::filesystem::path& data) const {
        tw::Storage::Current().Flush();  // saves are written behind the frame
        return GameStatsData::FromJson(TempFolder::ReadFile(data / "saveFile.json")).value().LessonsLearned;
    }

    tw::test::GameRig rig;
    GameCore* hub = nullptr;
    CoreFunctionCaller* driver = nullptr;
    LoadingScreen* loading = nullptr;
    Blinker* lids = nullptr;
};

// A new player, by touches alone: each lesson's tip shows until it is learned,
// a weak release falls back for another go, and the carousel teaches the swipe.
TEST(TutorialPlayThrough, ANewPlayerLearnsEveryLessonAndEndsOnTheCarousel) {
    TempFolder temp;
    const std::filesystem::path data = temp / "data", cloud = temp / "cloud";
    {
        tw::LogCapture log;
        Game game(data, cloud);
        ASSERT_TRUE(game.hub);
        tw::World& world = game.rig.World();
        ASSERT_TRUE(RunUntil(
            game.rig, [&] { return game.TutorialReady(); }, 1500))
            << "state " << game.State();
        EXPECT_EQ(game.State(), game.hub->StateController->TutorialState);
        EXPECT_EQ(game.Saved(data), std::vector<bool>(LessonCount, false))
            << "a new game, one flag per lesson";
        EXPECT_EQ(game.Tip(), Tap);
        EXPECT_FALSE(game.SwipeTipPlays());

        // A coin before the ball has reached the dispenser is refused: no skipping the lessons.
        ASSERT_TRUE(CoinButton(game.rig));
        PressCoinButton(game.rig);
        game.rig.Frames(kFps);
        EXPECT_TRUE(BallRestsIn(world, "Cup"));
        EXPECT_EQ(game.Tip(), Tap);
        EXPECT_FALSE(CoinButton(game.rig)->Ready()) << "the button waits for the ball";

        // The tap lobs the ball through the hoop into the plunger: tap learned and saved, hold shown.
        Pointer(game.rig, tw::InputEvent::Kind::PointerDown);
        Pointer(game.rig, tw::InputEvent::Kind::PointerUp);
        ASSERT_TRUE(RunUntil(
            game.rig, [&] { return BallRestsIn(world, "PlungerCheckpoint"); }, 3 * kFps));
        EXPECT_TRUE(game.Saved(data)[Tap]);
        EXPECT_EQ(game.Tip(), Hold);

        // A short hold hops the ball: nothing learned, the hold tip stays.
        Press(game.rig, kFps / 3);
        ASSERT_TRUE(RunUntil(
            game.rig, [&] { return BallRestsIn(world, "PlungerCheckpoint"); }, 3 * kFps));
        EXPECT_FALSE(game.Learned(Hold));
        EXPECT_EQ(game.Tip(), Hold);

        // Let go before the pull is full: the ball climbs the chimney and falls back. Holding is learned,
        // the release is still to learn and its tip shows now.
        Press(game.rig, kFps * 3 / 5);
        ASSERT_TRUE(RunUntil(
            game.rig, [&] { return BallRestsIn(world, "PlungerCheckpoint"); }, 3 * kFps));
        EXPECT_TRUE(game.Learned(Hold));
        EXPECT_FALSE(game.Learned(Release));
        EXPECT_EQ(game.Tip(), Release);

        // Fully drawn: the ball flies over onto the shelf and rolls to the dispenser; the coin's tip shows.
        Press(game.rig, kFps * 6 / 5);
        ASSERT_TRUE(RunUntil(
            game.rig, [&] { return BallRestsIn(world, "BasketCheckpoint"); }, 4 * kFps));
        EXPECT_TRUE(game.Saved(data)[Release]);
        EXPECT_EQ(game.Tip(), Coin);

        // The coin button lights as the ball rolls in; the coin pops the ball into the goal.
        EXPECT_TRUE(CoinButton(game.rig)->Ready());
        const BallCore* ball = game.Tutorial()->BallCore.Get();
        PressCoinButton(game.rig);
        ASSERT_TRUE(RunUntil(
            game.rig, [&] { return !ball->IsPresent; }, 2 * kFps))
            << "the ball never left";
        EXPECT_TRUE(RunUntil(
            game.rig, [&] { return game.Learned(Coin); }, kFps));
        EXPECT_EQ(game.Tip(), ControlsTips::NoTip);

        // The dance, the eyes, the carousel: the swipe tip plays until the row is swiped.
        ASSERT_TRUE(RunUntil(
            game.rig,
            [&] { return !game.TutorialSceneLoaded() && game.ReadyOnCarousel() && game.EyesOpen(); },
            20 * kFps))
            << "state " << game.State();
        EXPECT_TRUE(game.SwipeTipPlays());
        game.rig.Frames(kFps);
        EXPECT_TRUE(game.SwipeTipPlays()) << "still there while the player waits";
        Pointer(game.rig, tw::InputEvent::Kind::PointerDown);
        for (int i = 1; i <= 5; ++i)
            Pointer(game.rig, tw::InputEvent::Kind::PointerMove, kScreenCentre - glm::vec2(30.0f * i, 0.0f));
        Pointer(game.rig, tw::InputEvent::Kind::PointerUp, kScreenCentre - glm::vec2(150.0f, 0.0f));
        EXPECT_TRUE(RunUntil(
            game.rig, [&] { return game.Learned(Swipe); }, 2 * kFps));
        EXPECT_FALSE(game.SwipeTipPlays());
        EXPECT_EQ(game.Saved(data), std::vector<bool>(LessonCount, true));
        EXPECT_EQ(game.hub->Scroller->TargetGroove(), 1);
        for (const tw::LogLine& line : log.Lines())
            EXPECT_NE(line.level, tw::LogLevel::Error) << line.text;
    }
    {
        // A returning player meets neither the tutorial nor a tip; the settings' tutorial button plays it
        // again, and every learned lesson stays silent.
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
        EXPECT_FALSE(sawTutorial);
        EXPECT_FALSE(again.SwipeTipPlays());

        std::vector<ChangeStateButton*> states;
        again.rig.World().FindObjectsOfType(states, true);
        const ChangeStateButton* gear = nullptr;
        for (const auto* b : states)
            if (b->State == ChangeStateButton::PossibleState::Settings) gear = b;
        Press(again.rig, gear);
        const auto* blocker = again.rig.World().FindObjectOfType<RaycastBlocker>(true);
        ASSERT_TRUE(blocker);
        ASSERT_TRUE(RunUntil(
            again.rig, [&] { return blocker->BlockCount() == 0; }, 2 * kFps));
        Press(again.rig, again.rig.World().FindObjectOfType<LoadTutorialButton>(true));
        ASSERT_TRUE(RunUntil(
            again.rig, [&] { return again.TutorialReady(); }, 10 * kFps));
        again.rig.Frames(kFps / 2);
        EXPECT_EQ(again.Tip(), ControlsTips::NoTip);
        Pointer(again.rig, tw::InputEvent::Kind::PointerDown);
        Pointer(again.rig, tw::InputEvent::Kind::PointerUp);
        ASSERT_TRUE(RunUntil(
            again.rig, [&] { return BallRestsIn(again.rig.World(), "PlungerCheckpoint"); }, 3 * kFps));
        EXPECT_EQ(again.Tip(), ControlsTips::NoTip);
    }
}

// Opened alone, as a level author tries it: wherever a stray ball comes down it comes to rest alive in
// one of the machine's three resting places, and the full run still finishes on the scene's own music.
TEST(TutorialSolo, StrayBallsComeToRestAndTheRunFinishes) {
    tw::Screen::Set(450, 800, 167.0f);
    tw::LogCapture log;
    tw::test::GameRig rig(tw::test::GameRig::Solo("scenes/tutorial.json"));
    ASSERT_TRUE(rig.Ok());
    tw::World& world = rig.World();
    SceneCore* level = world.FindObjectOfType<SceneCore>();
    ASSERT_TRUE(level && level->PlayingSolo && level->IsTutorial);
    BallCore* ball = level->BallCore.Get();
    ASSERT_TRUE(ball);
    ASSERT_TRUE(RunUntil(
        rig, [&] { return BallRestsIn(world, "Cup"); }, 120));

    const auto resting = [&] {
        return BallRestsIn(world, "Cup") || BallRestsIn(world, "PlungerCheckpoint") ||
               BallRestsIn(world, "BasketCheckpoint");
    };
    for (const glm::vec2 at : {glm::vec2{-0.08f, 0.5f},
                               {-0.04f, 0.5f},
                               {0.0f, 0.5f},
                               {0.075f, 0.4f},
                               {0.125f, 0.5f},
                               {0.14f, 0.3f},
                               {-0.13f, 0.3f},
                               {0.02f, 0.2f}}) {
        ball->MoveRb({at.x, at.y, 0.0f});
        rig.Frames(2);
        bool alive = true;
        const bool rests = RunUntil(rig, resting, 10 * kFps, [&] { alive &= ball->IsPresent; });
        EXPECT_TRUE(rests && alive) << "dropped at " << at.x << ", " << at.y << ", now at "
                                    << ball->CurrentPos().x << ", " << ball->CurrentPos().y;
    }

    ball->MoveRb({-0.08f, 0.04f, 0.0f});
    ASSERT_TRUE(RunUntil(
        rig, [&] { return BallRestsIn(world, "Cup"); }, 3 * kFps));
    Press(rig, 2);
    ASSERT_TRUE(RunUntil(
        rig, [&] { return BallRestsIn(world, "PlungerCheckpoint"); }, 3 * kFps));
    Press(rig, kFps * 6 / 5);
    ASSERT_TRUE(RunUntil(
        rig, [&] { return BallRestsIn(world, "BasketCheckpoint"); }, 4 * kFps));
    Dispense(rig);
    EXPECT_TRUE(RunUntil(
        rig, [&] { return !ball->IsPresent; }, 2 * kFps));
    EXPECT_TRUE(RunUntil(
        rig, [&] { return !level->IsActive; }, 10 * kFps))
        << "the dance never finished";
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0u) << "a tutorial played alone teaches nothing, silently";
}

// The reference run of the tutorial: the lessons played in order bring the ball to the dispenser
// before the coin drops (the coin alone would fetch it from anywhere), and the goal follows, the same
// frame on every run.
TEST(TutorialReplay, TheReferenceRunBringsTheBallToTheDispenserAndReachesTheGoal) {
    std::string error;
    std::optional<Replay> replay =
        Replay::Load(std::filesystem::path(TW_SOURCE_DIR) / "content/replays/tutorial.json", error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->Scene, "scenes/tutorial.json");
    ASSERT_FALSE(replay->Events.empty());
    const ReplayEvent& coin = replay->Events.back();
    ASSERT_EQ(coin.Input, ReplayInput::Dispense) << "the coin comes last";

    {
        tw::test::GameRig rig(tw::test::GameRig::Solo(replay->Scene), replay->FrameTime);
        ASSERT_TRUE(rig.Ok());
        Replay beforeCoin = *replay;
        beforeCoin.Events.pop_back();
        const LevelStarTimes none;
        ReplayPlayer(rig.World(), beforeCoin, none, -1).Play(coin.Frame);
        EXPECT_TRUE(BallRestsIn(rig.World(), "BasketCheckpoint"))
            << "the coin drops before the ball is there";
    }

    tw::test::PlayerFolders folders;
    long frames = -1;
    for (int run = 0; run < 2; ++run) {
        std::optional<ReplayPlayer::Outcome> outcome = PlayReplay(folders.Settings(), *replay);
        ASSERT_TRUE(outcome && outcome->GoalReached) << "run " << run;
        EXPECT_LT(outcome->Frames, coin.Frame + 2 * kFps) << "the goal follows the coin and the dispenser";
        if (run == 0)
            frames = outcome->Frames;
        else
            EXPECT_EQ(outcome->Frames, frames) << "a second run differs";
    }
}

}  // namespace

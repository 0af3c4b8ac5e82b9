#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "content/core/CoreGame.h"
#include "core/CoreFunctionCaller.h"
#include "core/DeviceSwitcher.h"
#include "core/GameCore.h"
#include "core/LoadingScreen.h"
#include "core/StateController.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"
#include "persistence/LessonList.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/storage/FileStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "results/VictoryReporter.h"
#include "support/GameRig.h"
#include "support/TempFolder.h"
#include "ui/BestTimeStat.h"
#include "ui/Blinker.h"
#include "ui/LatestTimeStat.h"
#include "ui/ThreeStarDisplay.h"

namespace {

using namespace tw::test::core_game;
using tw::test::TempFolder;

// What the scoreboard beside the level under the needle shows: its best-time labels, the latest lap and
// the number of filled stars.
struct Scoreboard {
    explicit Scoreboard(const tw::World& world)
        : display(world.FindObjectOfType<ThreeStarDisplay>(true)),
          best(world.FindObjectOfType<BestTimeStat>(true)),
          latest(world.FindObjectOfType<LatestTimeStat>(true)) {}
    bool Found() const { return display && best && latest && best->TextA && best->TextB; }
    std::string Best() const { return best->TextA->GetText() + best->TextB->GetText(); }
    std::string Latest() const { return latest->GetComponent<tw::Text>()->GetText(); }
    int Stars() const {
        int n = 0;
        for (const auto& fill : display->StarFills)
            n += fill && fill->GetAlpha() > 0.5f ? 1 : 0;
        return n;
    }
    static std::string BestOf(int lap) {
        std::string ms;
        const std::string text = BestTimeStat::FormattedTime(lap, ms);
        return text + ms;
    }
    ThreeStarDisplay* display;
    BestTimeStat* best;
    LatestTimeStat* latest;
};

// Boot on the carousel, swipe one level on, tap it, play it to the goal, and launch again on it: the
// same road and the same record whether each scene load takes one frame or `loadFrames`.
void SwipeTapPlayAndRestart(int loadFrames) {
    TempFolder temp;
    const std::filesystem::path data = temp / "data", cloud = temp / "cloud";
    WriteReturningPlayer(data);
    const std::filesystem::path content = PlaceholderLevels(temp);
    int32_t lap = -1;
    {
        Game game(data, cloud, {450, 800}, content, loadFrames);
        ASSERT_TRUE(game.hub);
        // Splash, logo, sign-in and the save's load: a few seconds of game time.
        ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 1200)) << "state " << game.State();
        EXPECT_EQ(game.Carousel().TargetGroove(), 0);
        EXPECT_FLOAT_EQ(game.hub->CamFocuser->Awayness, 1.0f);
        ASSERT_TRUE(game.rig.World().FindObjectOfType<Blinker>(true));
        EXPECT_TRUE(game.EyesOpen()) << "the eyelids open on the carousel";

        // A swipe to the left through the UI event system: one level on, to the right.
        game.Pointer(tw::InputEvent::Kind::PointerDown, kCentre);
        for (int i = 1; i <= 5; ++i)
            game.Pointer(tw::InputEvent::Kind::PointerMove,
                         kCentre - glm::vec2(30.0f * static_cast<float>(i), 0));
        game.Pointer(tw::InputEvent::Kind::PointerUp, kCentre - glm::vec2(150.0f, 0));
        EXPECT_EQ(game.Carousel().TargetGroove(), 1);
        ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 600));
        EXPECT_EQ(game.Carousel().NearestGroove(), 1);
        EXPECT_FALSE(game.Loaded(1)->IsActive) << "browsing activates nothing";

        // A tap on the settled carousel focuses the level; the camera glides in and the level activates.
        game.Pointer(tw::InputEvent::Kind::PointerDown, kCentre);
        game.Pointer(tw::InputEvent::Kind::PointerUp, kCentre);
        EXPECT_TRUE(game.Carousel().Focused);
        EXPECT_EQ(game.State(), game.hub->StateController->InGameState);
        ASSERT_TRUE(game.RunUntil([&] { return game.Loaded(1) && game.Loaded(1)->IsActive; }, 240));
        EXPECT_LT(game.hub->CamFocuser->Awayness, 0.5f) << "the level activates part-way into the glide";
        EXPECT_TRUE(game.RunUntil([&] { return !game.hub->CamFocuser->IsShifting(); }, 240));
        EXPECT_FLOAT_EQ(game.hub->CamFocuser->Awayness, 0.0f);
        EXPECT_EQ(game.BestLap(1), GameStatsData::NoLap);
        Scoreboard board(game.rig.World());
        ASSERT_TRUE(board.Found());
        EXPECT_EQ(board.Best(), "") << "no best time before a first win";
        int popups = 0;
        board.display->SafeToShowPopup.Subscribe(&popups, [&popups] { ++popups; });

        // Enter dispenses; the placeholder machine takes the ball to the goal on its own.
        game.Key(tw::InputEvent::Kind::KeyDown, tw::Key::Return);
        game.Key(tw::InputEvent::Kind::KeyUp, tw::Key::Return);
        ASSERT_TRUE(game.RunUntil([&] { return game.BestLap(1) != GameStatsData::NoLap; }, 60 * 60))
            << "no goal within a minute";
        lap = game.BestLap(1);
        EXPECT_GT(lap, 0);

        // The win unfocuses: the camera glides back out to the row and the level winds down.
        ASSERT_TRUE(
            game.RunUntil([&] { return game.InLevels() && !game.hub->CamFocuser->IsShifting(); }, 600));
        EXPECT_FLOAT_EQ(game.hub->CamFocuser->Awayness, 1.0f);
        EXPECT_FALSE(game.Carousel().Focused);
        EXPECT_TRUE(game.RunUntil([&] { return game.Loaded(1) && !game.Loaded(1)->IsActive; }, 600));

        // Back on the row the scoreboard replays the run, then shows that lap and its stars.
        EXPECT_TRUE(game.RunUntil([&] { return popups > 0; }, 600)) << "the results never finished";
        EXPECT_EQ(popups, 1);
        EXPECT_EQ(board.Best(), Scoreboard::BestOf(lap));
        EXPECT_EQ(board.Latest(), LatestTimeStat::FormattedTime(lap, LatestTimeStat::Cap));
        const int stars = game.hub->VictoryReporter->StarCount(1, lap);
        EXPECT_GT(stars, 0);
        EXPECT_EQ(board.Stars(), stars);
        board.display->SafeToShowPopup.UnsubscribeAll(&popups);

        tw::Storage::Current().Flush();
        std::optional<GameStatsData> saved =
            GameStatsData::FromJson(TempFolder::ReadFile(data / "saveFile.json"));
        ASSERT_TRUE(saved);
        ASSERT_GT(saved->LevelLaps.size(), 1u);
        EXPECT_EQ(saved->LevelLaps[1], lap);
    }
    {
        Game again(data, cloud, {450, 800}, content, loadFrames);
        ASSERT_TRUE(again.hub);
        ASSERT_TRUE(again.RunUntil([&] { return again.ReadyOnCarousel(); }, 1200))
            << "state " << again.State();
        EXPECT_EQ(again.Carousel().TargetGroove(), 1) << "the carousel opens on the level played last";
        EXPECT_FLOAT_EQ(again.Carousel().Needle, again.Carousel().Grooves[1]);
        EXPECT_EQ(again.BestLap(1), lap);
        EXPECT_FALSE(again.Loaded(1)->IsActive);
        // The beaten level's best time and stars are on the scoreboard at once, before any swipe.
        Scoreboard board(again.rig.World());
        ASSERT_TRUE(board.Found());
        EXPECT_EQ(board.Best(), Scoreboard::BestOf(lap));
        EXPECT_EQ(board.Stars(), again.hub->VictoryReporter->StarCount(1, lap));
    }
}

TEST(CorePlayThrough, SwipeTapPlayAndTheBestTimeSurvivesARestart) {
    SwipeTapPlayAndRestart(0);
}

// The loader thread's speed is not part of the game: held back on purpose, the same play-through holds.
TEST(CorePlayThrough, TheSamePlayThroughWhenEveryLoadTakesFiftyFrames) {
    SwipeTapPlayAndRestart(50);
}

// Where a level's box lands on the screen, in fractions of the screen: the smallest and largest x and y of
// its eight corners as the camera in use draws them.
struct ScreenBox {
    glm::vec2 min{1e9f}, max{-1e9f};
};
ScreenBox Project(const tw::Camera& camera, glm::vec3 hub) {
    ScreenBox box;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            hub + glm::vec3(i & 1 ? 0.15f : -0.15f, i & 2 ? 0.55f : 0.0f, i & 4 ? 0.06f : -0.06f);
        const glm::vec3 p = camera.WorldToScreenPoint(corner);
        const glm::vec2 f(p.x / static_cast<float>(tw::Screen::Width()),
                          p.y / static_cast<float>(tw::Screen::Height()));
        box.min = glm::min(box.min, f);
        box.max = glm::max(box.max, f);
    }
    return box;
}

struct FramingCase {
    const char* name;
    glm::ivec2 screen;
    GameCore::TypeOfDevice device;
};

class CoreFraming : public testing::TestWithParam<FramingCase> {};

// Each screen class gets its framings: on the row the level is whole and small with its neighbours' near
// edges in view; focused, the level's box fills the screen's narrower way and is whole.
TEST_P(CoreFraming, TheLevelBoxFitsBothFramings) {
    const FramingCase& c = GetParam();
    TempFolder temp;
    WriteReturningPlayer(temp / "data");
    tw::LogCapture log;
    Game game(temp / "data", temp / "cloud", c.screen);
    ASSERT_TRUE(game.hub);
    ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 1200));
    // A normal boot of the shipped game, its real levels streaming in, is quiet.
    for (const tw::LogLine& line : log.Lines())
        EXPECT_LE(line.level, tw::LogLevel::Info) << line.text;
    EXPECT_EQ(game.hub->Device, c.device);
    const DeviceSwitcher* switcher = game.rig.World().FindObjectOfType<DeviceSwitcher>(true);
    ASSERT_TRUE(switcher && switcher->ActiveCam);
    const tw::Camera& camera = *switcher->ActiveCam;  // what the player sees
    const glm::vec3 hub(0.0f);                        // level 0

    ScreenBox row = Project(camera, hub);
    EXPECT_GT(row.min.x, 0.0f);
    EXPECT_LT(row.max.x, 1.0f);
    EXPECT_GT(row.min.y, 0.0f);
    EXPECT_LT(row.max.y, 1.0f);
    EXPECT_LT(row.max.x - row.min.x, 0.6f) << "the row shows the level smaller than in game";
    const ScreenBox right = Project(camera, hub + glm::vec3(0.4f, 0.0f, 0.0f));
    EXPECT_LT(right.min.x, 1.0f) << "a glimpse of the next level";
    EXPECT_GT(right.max.x, 1.0f);

    game.Pointer(tw::InputEvent::Kind::PointerDown, glm::vec2(c.screen) * 0.5f);
    game.Pointer(tw::InputEvent::Kind::PointerUp, glm::vec2(c.screen) * 0.5f);
    ASSERT_TRUE(game.Carousel().Focused);
    ASSERT_TRUE(game.RunUntil([&] { return !game.hub->CamFocuser->IsShifting(); }, 240));
    const ScreenBox in = Project(camera, hub);
    EXPECT_GT(in.min.x, 0.0f);
    EXPECT_LT(in.max.x, 1.0f);
    EXPECT_GT(in.min.y, 0.0f);
    EXPECT_LT(in.max.y, 1.0f);
    EXPECT_GT(std::max(in.max.x - in.min.x, in.max.y - in.min.y), 0.8f)
        << "focused, the level fills the screen";
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, CoreFraming,
                         testing::Values(FramingCase{"Phone", {450, 800}, GameCore::TypeOfDevice::Iphone},
                                         FramingCase{
                                             "TallPhone", {400, 866}, GameCore::TypeOfDevice::TallIphone},
                                         FramingCase{"Tablet", {2048, 2732}, GameCore::TypeOfDevice::Ipad}),
                         [](const testing::TestParamInfo<FramingCase>& p) { return p.param.name; });

}  // namespace

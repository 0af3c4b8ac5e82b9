#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "content/core/CoreGame.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/ApplicationFocus.h"
#include "platform/ui/Button.h"
#include "platform/window/Window.h"
#include "results/CoinOperator.h"
#include "ui/KeyAndPadControls.h"

namespace {

using namespace tw::test::core_game;

void Pad(Game& game, tw::GamepadButton button) {
    for (auto kind : {tw::InputEvent::Kind::ButtonDown, tw::InputEvent::Kind::ButtonUp}) {
        tw::InputEvent e;
        e.kind = kind;
        e.source = tw::PointerSource::Gamepad;
        e.button = button;
        tw::Input::Enqueue(e);
        game.Frame();
    }
}
void Press(Game& game, tw::Key key) {
    game.Key(tw::InputEvent::Kind::KeyDown, key);
    game.Key(tw::InputEvent::Kind::KeyUp, key);
}

// A handheld player: the pad picks the level, opens and walks the settings, plays, drops the coin and
// backs out; the keyboard does the same with its keys.
TEST(KeysAndPad, APadPlayerReachesEverythingAKeyboardToo) {
    TempFolder temp;
    WriteReturningPlayer(temp / "data");
    const std::filesystem::path content = PlaceholderLevels(temp);
    Game game(temp / "data", temp / "cloud", {450, 800}, content);
    ASSERT_TRUE(game.hub);
    ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 1200));
    const StateController& states = *game.hub->StateController;
    auto* controls = game.rig.World().FindObjectOfType<KeyAndPadControls>(true);
    ASSERT_TRUE(controls);

    Pad(game, tw::GamepadButton::DpadRight);
    EXPECT_EQ(game.Carousel().TargetGroove(), 1);
    // The row glides there, as after a flick, and the levels beyond stream in.
    ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 600));
    EXPECT_EQ(game.Carousel().NearestGroove(), 1);
    Pad(game, tw::GamepadButton::DpadRight);
    ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 600));
    EXPECT_EQ(game.Carousel().NearestGroove(), 2);
    // Built on the worker in wall time: the frames wait for it, so the test does not race the machine.
    tw::SceneLoading& loading = game.rig.Runtime().Loading();
    EXPECT_TRUE(game.RunUntil(
        [&] {
            loading.WaitUntilBuilt();
            return game.Loaded(3) != nullptr;
        },
        60))
        << "the level beyond streams in";
    Press(game, tw::Key::Left);
    Press(game, tw::Key::Left);
    EXPECT_EQ(game.Carousel().TargetGroove(), 0);
    Pad(game, tw::GamepadButton::LeftShoulder);
    EXPECT_EQ(game.Carousel().TargetGroove(), 0) << "the first level is the end of the row";

    // B opens the settings; the D-pad walks its buttons, framed; B again closes them.
    Pad(game, tw::GamepadButton::East);
    EXPECT_EQ(states.CurrentOverlayState, states.SettingsState);
    ASSERT_FALSE(controls->PanelButtons().empty());
    EXPECT_FALSE(controls->Chosen());
    Pad(game, tw::GamepadButton::DpadDown);
    ASSERT_TRUE(controls->Chosen());
    EXPECT_EQ(controls->Chosen(), controls->PanelButtons().front());
    EXPECT_TRUE(controls->Highlight->GetNode()->ActiveInHierarchy());
    Pad(game, tw::GamepadButton::DpadUp);
    EXPECT_EQ(controls->Chosen(), controls->PanelButtons().back());
    Press(game, tw::Key::Escape);
    EXPECT_EQ(states.CurrentOverlayState, states.NoOverlayState);
    EXPECT_FALSE(controls->Highlight->GetNode()->ActiveInHierarchy());

    // Start plays the level once the carousel has settled, then drops the coin; B waits for the ball.
    ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 600));
    Pad(game, tw::GamepadButton::Start);
    ASSERT_TRUE(game.Carousel().Focused);
    ASSERT_TRUE(
        game.RunUntil([&] { return game.Loaded(0)->IsActive && !game.hub->CamFocuser->IsShifting(); }, 300));
    Pad(game, tw::GamepadButton::Start);
    const CoinOperator* coins = game.Loaded(0)->CoinOperator.Get();
    ASSERT_TRUE(coins && coins->IsBusy);
    Pad(game, tw::GamepadButton::East);
    EXPECT_TRUE(game.Carousel().Focused) << "back does nothing while the coin is on its way";
    const BallCore* ball = game.Loaded(0)->BallCore.Get();
    ASSERT_TRUE(game.RunUntil([&] { return ball->IsPresent; }, 300));
    Press(game, tw::Key::Escape);
    EXPECT_FALSE(ball->IsPresent);
    EXPECT_FALSE(game.Carousel().Focused);
    EXPECT_EQ(states.CurrentState, states.LevelsState);
}

// In the background nothing moves: the game clock stands still until the window has the focus again.
TEST(KeysAndPad, LosingTheFocusStopsTheWholeGame) {
    TempFolder temp;
    Game game(temp / "data", temp / "cloud");
    ASSERT_TRUE(game.hub);
    game.RunUntil([] { return false; }, 30);
    tw::World& world = game.rig.World();
    const double before = world.Time().Time();
    const uint64_t steps = world.Time().FixedStepCount();
    tw::ApplicationFocus::Report(false);
    game.RunUntil([] { return false; }, 60);
    EXPECT_EQ(world.Time().Time(), before);
    EXPECT_EQ(world.Time().FixedStepCount(), steps) << "no physics step";
    tw::ApplicationFocus::Report(true);
    game.Frame();
    EXPECT_GT(world.Time().Time(), before);
}

// Without a display a window is refused with a way to run the game, instead of drawing where nobody sees.
TEST(KeysAndPad, NoDisplayNoWindow) {
    std::optional<std::string> saved[3];
    const char* names[3] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        unsetenv(names[i]);
    }
    std::string error;
    std::unique_ptr<tw::Window> window = tw::Window::Open(tw::WindowSettings{}, error);
    for (int i = 0; i < 3; ++i)
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
    EXPECT_FALSE(window);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

}  // namespace

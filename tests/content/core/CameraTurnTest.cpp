#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "content/core/CoreGame.h"
#include "core/DeviceSwitcher.h"
#include "core/GameCore.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/Scroller.h"
#include "platform/input/Input.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace {

using namespace tw::test::core_game;

// In play, the finger held and dragged leans the camera towards the drag (the core scene's square
// joystick); letting go brings it back. The square is half the 450-pixel width, so 56 pixels is a half
// deflection: 2 of the 4 degrees.
TEST(CameraTurn, ADragInPlayLeansTheViewAndLettingGoBringsItBack) {
    TempFolder temp;
    WriteReturningPlayer(temp / "data");
    Game game(temp / "data", temp / "cloud");
    ASSERT_TRUE(game.hub);
    ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 1200));
    game.Pointer(tw::InputEvent::Kind::PointerDown, kCentre);
    game.Pointer(tw::InputEvent::Kind::PointerUp, kCentre);
    ASSERT_TRUE(game.Carousel().Focused);
    ASSERT_TRUE(game.RunUntil([&] { return !game.hub->CamFocuser->IsShifting(); }, 240));
    const DeviceSwitcher* switcher = game.rig.World().FindObjectOfType<DeviceSwitcher>(true);
    ASSERT_TRUE(switcher && switcher->ActiveCam);
    const tw::Node* cam = switcher->ActiveCam->GetNode();
    auto lean = [&] { return tw::QuatToEulerDegrees(cam->LocalRotation()); };

    game.Pointer(tw::InputEvent::Kind::PointerDown, kCentre);
    for (int i = 1; i <= 4; ++i)
        game.Pointer(tw::InputEvent::Kind::PointerMove,
                     kCentre + glm::vec2(14.0f * static_cast<float>(i), 0));
    game.Frame();
    EXPECT_NEAR(lean().y, 2.0f, 0.2f);
    EXPECT_NEAR(lean().x, 0.0f, 0.01f);
    game.Pointer(tw::InputEvent::Kind::PointerUp, kCentre + glm::vec2(56.0f, 0));
    for (int i = 0; i < 30; ++i)
        game.Frame();
    EXPECT_NEAR(lean().y, 0.0f, 0.01f) << "back within 0.35 s of letting go";
}

}  // namespace

#include <gtest/gtest.h>

#include "content/core/CoreGame.h"
#include "ui/ScoreboardCanvas.h"

namespace {

using namespace tw::test::core_game;

// The scoreboard must stand at the goal of the level the row settles on, however the swipe and the
// neighbours' loads interleave.
TEST(ScoreboardPlacement, FollowsTheRowThroughSlowSwipes) {
    for (int loadFrames : {0, 20, 60}) {
        SCOPED_TRACE(loadFrames);
        TempFolder temp;
        WriteReturningPlayer(temp / "data");
        Game game(temp / "data", temp / "cloud", {450, 800}, {}, loadFrames);
        ASSERT_TRUE(game.hub);
        ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 1500));
        ScoreboardCanvas* board = game.rig.World().FindObjectOfType<ScoreboardCanvas>(true);
        ASSERT_TRUE(board);
        for (int swipe = 1; swipe <= 3; ++swipe) {
            // A slow drag, held past the middle: the loads it starts finish before the finger lets go.
            game.Pointer(tw::InputEvent::Kind::PointerDown, kCentre);
            for (int i = 1; i <= 40; ++i)
                game.Pointer(tw::InputEvent::Kind::PointerMove,
                             kCentre - glm::vec2(4.0f * static_cast<float>(i), 0));
            for (int i = 0; i < 120; ++i)
                game.Frame();
            game.Pointer(tw::InputEvent::Kind::PointerUp, kCentre - glm::vec2(160.0f, 0));
            ASSERT_TRUE(game.RunUntil([&] { return game.ReadyOnCarousel(); }, 900));
            const int level = game.Carousel().TargetGroove();
            EXPECT_EQ(level, swipe);
            const SceneCore* core = game.Loaded(level);
            ASSERT_TRUE(core && core->EndGoal.Get());
            EXPECT_NEAR(board->GetNode()->Position().x, core->EndGoal.Get()->Position().x, 1e-3f)
                << "swipe " << swipe << " to level " << level;
        }
    }
}

}  // namespace

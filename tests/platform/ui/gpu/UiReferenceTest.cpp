/*
 * Fills a 240 x 320 canvas with rows of sprites and labels, lays it out with one world frame,
 * renders it offscreen and compares the result with the stored picture "ui". Positions, colours,
 * texts and the order in which nodes are added all shape that picture, so a change to any of them
 * here can break the match.
 */
#include <gtest/gtest.h>

#include "../UiFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "support/render/OffscreenContext.h"
#include "support/render/ReferenceImage.h"

namespace {

using tw::test::UiFixture;

// Every icon and shape, a filled dial and text in four scripts, against the picture in tests/data/render.
TEST(ReferenceScreenshots, IconsShapesAndText) {
    tw::test::OffscreenContext gl(240, 320);
    // Ends the test at once if there is no context, since everything below needs its renderer.
    ASSERT_TRUE(gl.Ok());
    tw::UiRenderer ui(gl.GetRenderer());
    UiFixture f(240, 320);
    tw::Image& back = f.AddImage(f.canvasNode, "Back", {0, 0}, {240, 320}, {0.11f, 0.13f, 0.19f, 1});
    back.RaycastTarget = false;
    const int icons = static_cast<int>(tw::Sprite::Icon::Count);
    for (int i = 0; i < icons + 4; ++i) {
        const int col = i % 6, row = i / 6;
        // Six to a row, filled from the top down: i = 7 is column 1, row 1, at (47, 246).
        tw::Image& img = f.AddImage(f.canvasNode, "Icon", {8.0f + 39.0f * col, 282.0f - 36.0f * row},
                                    {32, 32}, {0.98f, 0.72f, 0.22f, 1});
        img.Sprite.shape = tw::Sprite::Shape::Icon;
        // Wraps round, so the four extra images show icons 0 to 3 again.
        img.Sprite.icon = static_cast<tw::Sprite::Icon>(i % icons);
        img.Sprite.slashed = i >= icons;  // the struck-through variants of the first four
    }
    const tw::Sprite::Shape shapes[] = {tw::Sprite::Shape::Circle, tw::Sprite::Shape::Ring,
                                        tw::Sprite::Shape::Star, tw::Sprite::Shape::RoundedRect};
    for (int i = 0; i < 4; ++i) {
        tw::Image& img =
            f.AddImage(f.canvasNode, "Shape", {8.0f + 48.0f * i, 112}, {40, 40}, {0.24f, 0.47f, 0.85f, 1});
        img.Sprite.shape = shapes[i];
        img.Sprite.radius = 10;
    }
    tw::Image& dial = f.AddImage(f.canvasNode, "Dial", {200, 112}, {36, 36}, {0.93f, 0.91f, 0.86f, 1});
    dial.Sprite.shape = tw::Sprite::Shape::Circle;
    dial.Type = tw::Image::ImageType::Filled;
    dial.FillAmount = 0.7f;
    const char* lines[] = {"Hello <color=#fab838>world</color>", "こんにちは世界", "สวัสดีครับ",
                           "مرحبا بالعالم"};
    for (int i = 0; i < 4; ++i) {
        // Baselines of the boxes step down from 80 to 8, and 8 + 224 = 232 leaves the same margin
        // of 8 on the right.
        tw::RectTransform& rt =
            f.AddRect(f.canvasNode, "Label", {0, 0}, {0, 0}, {0, 0}, {8.0f, 80.0f - 24.0f * i}, {224, 24});
        auto* t = rt.GetNode()->AddComponent<tw::Text>();
        t->FontSize = 18;
        // The last line is Arabic, which runs from right to left, so it starts at the right edge.
        t->Alignment = i == 3 ? tw::TextAnchor::MiddleRight : tw::TextAnchor::MiddleLeft;
        t->SetText(lines[i]);
    }
    f.world.Frame(0.02);
    // Called by hand after the frame, because no render system was added to this world.
    gl.GetRenderer().Render(f.world);
    EXPECT_TRUE(tw::test::MatchesReference(gl.GetRenderer(), "ui"));
}

}  // namespace

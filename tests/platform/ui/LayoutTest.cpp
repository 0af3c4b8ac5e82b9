/*
 * Compares laid-out rectangles, in screen pixels, with values worked out by hand for anchors,
 * pivots, parent scale and canvas scaling. Each test makes a UiFixture of a chosen screen size,
 * adds rectangles, calls Canvas::Layout() itself and only then reads the corners, so no frame has
 * to run.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using tw::test::UiFixture;

TEST(RectLayout, AnchorsPivotsAndSizesPlaceRectanglesAsEnginesDo) {
    UiFixture f(400, 800);
    struct Case {
        const char* name;
        // Size is added to the span between the anchors, and the pivot is placed at the anchor
        // plus position. "Top right corner": (400, 800) + (-10, -20) puts the top right at (390,
        // 780), and 80 x 40 leaves (310, 740) as the minimum. "Stretched with margins": 400 - 40 =
        // 360 wide, from 20 to 380.
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 expectMin, expectMax;  // screen pixels
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 375}, {250, 425}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {80, 40}, {310, 740}, {390, 780}},
        {"bottom left, pivot centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {100, 100}, {0, 0}, {100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50}, {380, 750}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 680}, {400, 800}},
    };
    // Filled in the order of cases, so rects[i] belongs to cases[i].
    std::vector<tw::RectTransform*> rects;
    for (const Case& c : cases)
        rects.push_back(
            &f.AddRect(f.canvasNode, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size));
    f.canvas->Layout();
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto [lo, hi] = UiFixture::ScreenBox(*rects[i]);
        EXPECT_NEAR(lo.x, cases[i].expectMin.x, 1e-3f) << cases[i].name;
        EXPECT_NEAR(lo.y, cases[i].expectMin.y, 1e-3f) << cases[i].name;
        EXPECT_NEAR(hi.x, cases[i].expectMax.x, 1e-3f) << cases[i].name;
        EXPECT_NEAR(hi.y, cases[i].expectMax.y, 1e-3f) << cases[i].name;
    }
    // A child's anchors refer to its parent's rectangle, rotation and scale of the parent included.
    tw::RectTransform& parent = *rects[0];
    tw::RectTransform& child = f.AddRect(parent.GetNode(), "child", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 10});
    parent.GetNode()->SetLocalScale({2, 2, 1});
    // Needed again, since the child is new and the parent's scale has changed.
    f.canvas->Layout();
    auto [lo, hi] = UiFixture::ScreenBox(child);
    // The centre is x = 200, and the half width of 50 doubles to 100. Likewise the bottom edge is
    // 400 - 2 * 25 = 350.
    EXPECT_NEAR(hi.x, 300.0f, 1e-3f);  // the parent's right edge, scaled about its centre
    EXPECT_NEAR(lo.y, 350.0f, 1e-3f);
    EXPECT_NEAR(hi.x - lo.x, 40.0f, 1e-3f);
}

TEST(RectLayout, CanvasScalerMatchesWidthOrHeight) {
    struct Case {
        // 0 takes the width ratio, 1 the height ratio, and values between blend them
        // geometrically. For 1080 x 2400 the ratios are 1 and 1.25, so 0.5 gives sqrt(1 * 1.25).
        // At 540 x 960 both are 0.5 and match makes no difference.
        float match;
        int w, h;
        float scale;
    };
    // Reference 1080 x 1920.
    const Case cases[] = {
        {0.0f, 540, 960, 0.5f},
        {1.0f, 540, 960, 0.5f},
        {0.0f, 1080, 2400, 1.0f},
        {1.0f, 1080, 2400, 1.25f},
        {0.5f, 1080, 2400, std::sqrt(1.25f)},
        {1.0f, 1536, 2048, 2048.0f / 1920.0f},
    };
    for (const Case& c : cases) {
        UiFixture f(c.w, c.h);
        auto* scaler = f.canvasNode->AddComponent<tw::CanvasScaler>();
        scaler->UiScaleMode = tw::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->ReferenceResolution = {1080, 1920};
        scaler->MatchWidthOrHeight = c.match;
        tw::RectTransform& rt = f.AddRect(f.canvasNode, "r", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        f.canvas->Layout();
        EXPECT_NEAR(f.canvas->ScaleFactor(), c.scale, 1e-4f) << c.match << " " << c.w << "x" << c.h;
        // The full-screen rectangle covers the screen whatever the scale.
        auto [lo, hi] = UiFixture::ScreenBox(rt);
        EXPECT_NEAR(lo.x, 0.0f, 1e-2f);
        EXPECT_NEAR(hi.x, static_cast<float>(c.w), 1e-2f);
        EXPECT_NEAR(hi.y, static_cast<float>(c.h), 1e-2f);
    }
}

TEST(RectLayout, CornerAnchoredElementKeepsItsCornerAtAnySize) {
    for (glm::ivec2 size : {glm::ivec2(450, 800), glm::ivec2(1080, 2400), glm::ivec2(1536, 2048)}) {
        UiFixture f(size.x, size.y);
        auto* scaler = f.canvasNode->AddComponent<tw::CanvasScaler>();
        scaler->UiScaleMode = tw::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->ReferenceResolution = {1080, 1920};
        tw::RectTransform& rt =
            f.AddRect(f.canvasNode, "pause", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100});
        f.canvas->Layout();
        // Read from the canvas, so the checks hold whatever match value the scaler starts with.
        const float s = f.canvas->ScaleFactor();
        auto [lo, hi] = UiFixture::ScreenBox(rt);
        // Offsets are in reference units and shrink with the scale. At 450 x 800 both ratios are
        // about 0.417, so the right edge is near 450 - 8.3 = 441.7.
        EXPECT_NEAR(hi.x, size.x - 20 * s, 1e-2f);
        EXPECT_NEAR(hi.y, size.y - 20 * s, 1e-2f);
        EXPECT_NEAR(hi.x - lo.x, 100 * s, 1e-2f);
    }
}

}  // namespace

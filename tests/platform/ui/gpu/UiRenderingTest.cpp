/*
 * Draws small UI scenes into an offscreen context and judges them by the pixels read back. The
 * tests share one path: open a context, attach a UI renderer to its renderer, build a canvas
 * through the fixture, run one world frame so that layout settles, render, then sample points in
 * coordinates that start at the bottom left. Expected colours are pure and the background is
 * black, so a small tolerance is enough to tell shape from background. Locals are destroyed in
 * reverse order, so the fixture goes before the UI renderer, and that before the context.
 */
#include <gtest/gtest.h>

#include "../UiFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "support/render/OffscreenContext.h"

namespace {

using tw::test::NearColor;
using tw::test::UiFixture;

// Pixels of a colour (within a tolerance) inside a screen rectangle.
int CountColor(tw::Renderer& r, glm::ivec2 lo, glm::ivec2 hi, const glm::vec4& color, int tolerance = 40) {
    std::vector<uint8_t> rgba;
    r.ReadPixels(rgba);
    int n = 0;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x) {
            // The buffer holds its top row first while y counts up from the bottom, so the row is
            // flipped: with a height of 120, y = 0 reads row 119. The four bytes of a pixel follow
            // one another.
            const size_t i = (static_cast<size_t>(r.Height() - 1 - y) * r.Width() + x) * 4;
            const glm::u8vec4 p(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
            if (NearColor(p, color, tolerance)) ++n;
        }
    return n;
}

TEST(UiRendering, ACornerAnchoredElementStaysInItsCornerAsTheWindowResizes) {
    tw::test::OffscreenContext gl(90, 160);
    // A fatal check: without a context there is no renderer to draw with, so the test ends here.
    ASSERT_TRUE(gl.Ok());
    tw::UiRenderer ui(gl.GetRenderer());
    UiFixture f(90, 160);
    auto* scaler = f.canvasNode->AddComponent<tw::CanvasScaler>();
    scaler->UiScaleMode = tw::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->ReferenceResolution = {90, 160};
    scaler->MatchWidthOrHeight = 0.5f;
    // Anchors and pivot are all at the top right, so the offset of -5 is the gap between the
    // element's outer corner and the screen's, in canvas units.
    tw::RectTransform& rt = f.AddRect(f.canvasNode, "Corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 20});
    rt.GetNode()->AddComponent<tw::Image>()->Color = {1, 0, 0, 1};
    for (glm::ivec2 size : {glm::ivec2(90, 160), glm::ivec2(200, 120), glm::ivec2(64, 256)}) {
        gl.GetWindow().SetSize(size.x, size.y);
        gl.GetWindow().PumpEvents();
        // The resize has to reach the screen before the frame lays the canvas out; if it did not,
        // the pixel checks below would measure the old size.
        ASSERT_EQ(tw::Screen::Width(), size.x);
        f.world.Frame(0.02);
        gl.GetRenderer().Render(f.world);
        ASSERT_EQ(gl.GetRenderer().Width(), size.x);
        const float s = f.canvas->ScaleFactor();
        // Canvas units become pixels through the scale factor. At a factor of 1 on 90 x 160 the
        // square covers x 65 to 85, and the three samples fall at x = 83, 86 and 63.
        const int margin = static_cast<int>(5 * s), side = static_cast<int>(20 * s);
        const glm::vec4 red{1, 0, 0, 1}, nothing{0, 0, 0, 1};
        tw::Renderer& r = gl.GetRenderer();
        // Just inside the element's outer corner, just outside it, and just past its inner corner.
        EXPECT_TRUE(NearColor(r.ReadPixel(size.x - margin - 2, size.y - margin - 2), red, 2)) << size.x;
        EXPECT_TRUE(NearColor(r.ReadPixel(size.x - margin + 1, size.y - margin + 1), nothing, 2)) << size.x;
        EXPECT_TRUE(
            NearColor(r.ReadPixel(size.x - margin - side - 2, size.y - margin - side - 2), nothing, 2))
            << size.x;
        // One extra row and column of pixels is allowed for edges that fall between pixels: for a
        // side of 20, 21 * 21 is 441, which is 41 over 400 and within the limit of 42.
        EXPECT_NEAR(CountColor(r, {0, 0}, {size.x, size.y}, red, 2), side * side, 2 * side + 2) << size.x;
    }
}

TEST(UiRendering, VectorShapesAreCrispAndFilledWhereTheyMustBe) {
    tw::test::OffscreenContext gl(240, 120);
    ASSERT_TRUE(gl.Ok());
    tw::UiRenderer ui(gl.GetRenderer());
    UiFixture f(240, 120);
    struct Case {
        const char* sprite;
        glm::vec2 inside, outside;  // offsets from the cell centre (40 x 40 cells)
    };
    // Each outside point is one that a plain filled square would cover. For the circle, (18, 18)
    // is about 25.5 pixels from the centre, beyond the radius of 20; for the ring it is the centre
    // itself, which has to stay open.
    const Case cases[] = {
        {"circle", {0, 0}, {18, 18}},    {"ring", {16, 0}, {0, 0}},         {"star", {0, 10}, {14, -16}},
        {"icon:close", {8, 8}, {0, 16}}, {"icon:play", {-4, 0}, {-16, 16}},
    };
    std::vector<tw::Image*> images;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Cells are 40 wide and 45 apart, so the fifth covers x 190 to 230 and still fits the 240
        // pixel window.
        tw::Image& img =
            f.AddImage(f.canvasNode, cases[i].sprite, {10.0f + 45.0f * i, 60}, {40, 40}, {0, 1, 0, 1});
        images.push_back(&img);
    }
    // Shapes are set by index and have to follow the order of the cases: a swap here would test
    // one shape against another's points.
    images[1]->Sprite.shape = tw::Sprite::Shape::Ring;
    images[1]->Sprite.thickness = 0.3f;
    images[0]->Sprite.shape = tw::Sprite::Shape::Circle;
    images[2]->Sprite.shape = tw::Sprite::Shape::Star;
    images[3]->Sprite.shape = tw::Sprite::Shape::Icon;
    images[3]->Sprite.icon = tw::Sprite::Icon::Close;
    images[4]->Sprite.shape = tw::Sprite::Shape::Icon;
    images[4]->Sprite.icon = tw::Sprite::Icon::Play;
    // A rounded rectangle and a radially filled circle on the second row.
    tw::Image& rounded = f.AddImage(f.canvasNode, "rounded", {10, 10}, {40, 40}, {0, 0, 1, 1});
    rounded.Sprite.shape = tw::Sprite::Shape::RoundedRect;
    rounded.Sprite.radius = 12;
    tw::Image& half = f.AddImage(f.canvasNode, "half", {60, 10}, {40, 40}, {0, 0, 1, 1});
    half.Type = tw::Image::ImageType::Filled;
    half.FillAmount = 0.5f;  // clockwise from the top: the right half
    // The shapes are set before this frame, the only one the world runs in this test.
    f.world.Frame(0.02);
    tw::Renderer& r = gl.GetRenderer();
    r.Render(f.world);
    const glm::vec4 green{0, 1, 0, 1}, blue{0, 0, 1, 1}, nothing{0, 0, 0, 1};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The cell starts at (10 + 45i, 60) and is 40 wide, so its centre is 20 further on both
        // axes.
        const glm::vec2 c(30.0f + 45.0f * i, 80.0f);
        EXPECT_TRUE(
            NearColor(r.ReadPixel(int(c.x + cases[i].inside.x), int(c.y + cases[i].inside.y)), green, 8))
            << cases[i].sprite;
        EXPECT_TRUE(
            NearColor(r.ReadPixel(int(c.x + cases[i].outside.x), int(c.y + cases[i].outside.y)), nothing, 8))
            << cases[i].sprite;
        // Edges are smoothed: some pixels are partly covered.
        const int full = CountColor(r, glm::ivec2(c) - 20, glm::ivec2(c) + 20, green, 3);
        // A cell has 40 * 40 = 1600 pixels; those that are not background are touched by the
        // shape. If more are touched than are fully green, some lie between the two colours.
        const int any = 1600 - CountColor(r, glm::ivec2(c) - 20, glm::ivec2(c) + 20, nothing, 3);
        EXPECT_GT(any, full) << cases[i].sprite;
    }
    EXPECT_TRUE(NearColor(r.ReadPixel(30, 30), blue, 2));
    // The box starts at (10, 10) with radius 12, so the corner arc is centred on (22, 22). This
    // pixel is about 15 away from it and has to be empty.
    EXPECT_TRUE(NearColor(r.ReadPixel(11, 11), nothing, 2));  // the rounded corner
    EXPECT_TRUE(NearColor(r.ReadPixel(11, 30), blue, 2));     // the straight edge
    EXPECT_TRUE(NearColor(r.ReadPixel(90, 30), blue, 2));     // the filled half
    // The circle spans x 60 to 100, so its middle is at x = 80 and the two samples lie 10 pixels
    // to either side.
    EXPECT_TRUE(NearColor(r.ReadPixel(70, 30), nothing, 2));  // the empty half
}

TEST(UiRendering, TextInEveryScriptInksItsBoxAndArabicRunsRightToLeft) {
    tw::test::OffscreenContext gl(200, 200);
    ASSERT_TRUE(gl.Ok());
    tw::UiRenderer ui(gl.GetRenderer());
    UiFixture f(200, 200);
    struct Case {
        const char* language;
        const char* first;  // the first character, marked red
        const char* rest;
        bool rtl;
    };
    const Case cases[] = {
        {"English", "H", "ello", false},
        {"Japanese", "こ", "んにちは", false},
        {"Thai", "ส", "วัสดี", false},
        {"Arabic", "م", "رحبا", true},
    };
    std::vector<tw::Text*> labels;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each label gets its own 50 pixel band, from the top down: the first covers y 150 to 200,
        // the last 0 to 50. The bands do not overlap, so ink can be told apart by row.
        tw::RectTransform& rt = f.AddRect(f.canvasNode, cases[i].language, {0, 0}, {0, 0}, {0, 0},
                                          {0.0f, 150.0f - 50.0f * i}, {200, 50});
        auto* t = rt.GetNode()->AddComponent<tw::Text>();
        t->FontSize = 30;
        t->Alignment = tw::TextAnchor::MiddleCenter;
        t->Color = {1, 1, 1, 1};
        // The colour tag marks the first character in reading order, not the leftmost one, which
        // is what lets the pixels show the direction of the run.
        t->SetText(std::string("<color=#ff0000>") + cases[i].first + "</color>" + cases[i].rest);
        labels.push_back(t);
    }
    f.world.Frame(0.02);
    tw::Renderer& r = gl.GetRenderer();
    r.Render(f.world);
    std::vector<uint8_t> rgba;
    r.ReadPixels(rgba);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Mean x of the red ink (the first character) against that of the white ink (the rest).
        double redX = 0, whiteX = 0;
        int red = 0, white = 0;
        for (int y = 150 - 50 * int(i); y < 200 - 50 * int(i); ++y)
            for (int x = 0; x < 200; ++x) {
                const size_t k = (static_cast<size_t>(199 - y) * 200 + x) * 4;
                // Only solid ink counts: smoothed edges mix with the background and match neither
                // the red nor the white test.
                if (rgba[k + 3] < 200) continue;
                if (rgba[k] > 200 && rgba[k + 1] < 60)
                    redX += x, ++red;
                else if (rgba[k] > 200 && rgba[k + 1] > 200)
                    whiteX += x, ++white;
            }
        // Enough ink of both colours is required first, since the means below divide by these
        // counts and a label that drew nothing would divide by zero.
        ASSERT_GT(red, 10) << cases[i].language;
        ASSERT_GT(white, 30) << cases[i].language;
        // Reading from the right puts the first character's mean x above that of the rest; reading
        // from the left puts it below.
        if (cases[i].rtl)
            EXPECT_GT(redX / red, whiteX / white) << cases[i].language;
        else
            EXPECT_LT(redX / red, whiteX / white) << cases[i].language;
    }
}

TEST(UiRendering, GroupAndRendererAlphaMultiply) {
    tw::test::OffscreenContext gl(40, 40);
    ASSERT_TRUE(gl.Ok());
    tw::UiRenderer ui(gl.GetRenderer());
    UiFixture f(40, 40);
    tw::Image& img = f.AddImage(f.canvasNode, "faded", {0, 0}, {40, 40}, {1, 1, 1, 1});
    f.canvasNode->AddComponent<tw::CanvasGroup>()->Alpha = 0.5f;
    img.SetAlpha(0.5f);
    f.world.Frame(0.02);
    gl.GetRenderer().Render(f.world);
    // 0.5 from the group times 0.5 from the image leaves a quarter of the white over black, about
    // 64 of 255. Using only one of the two would give about 128.
    EXPECT_TRUE(NearColor(gl.GetRenderer().ReadPixel(20, 20), {0.25f, 0.25f, 0.25f, 1.0f}, 3));
    f.canvas->SetEnabled(false);  // a hidden canvas draws nothing
    // Rendered again without a world frame between, so the disabled canvas has to be noticed at
    // drawing time.
    gl.GetRenderer().Render(f.world);
    EXPECT_TRUE(NearColor(gl.GetRenderer().ReadPixel(20, 20), {0, 0, 0, 1}, 1));
}

TEST(UiRendering, CameraAndWorldCanvasesAndLinesSitInTheScene) {
    tw::test::OffscreenContext gl(100, 100);
    ASSERT_TRUE(gl.Ok());
    tw::UiRenderer ui(gl.GetRenderer());
    UiFixture f(100, 100);
    tw::Node* camNode = f.scene.CreateRoot("Camera");
    camNode->SetPosition({0, 0, -10});
    auto* cam = camNode->AddComponent<tw::Camera>();
    cam->Orthographic = true;
    // Half the view's height is 5 m, so 100 pixels show 10 m: a point (x, y) lands on pixel (50 +
    // 10x, 50 + 10y).
    cam->OrthographicSize = 5;
    // The overlay canvas becomes a camera canvas 5 m in front: a cube at 2 m covers its middle.
    f.canvas->RenderMode = tw::Canvas::Mode::ScreenSpaceCamera;
    f.canvas->WorldCamera = cam;
    f.canvas->PlaneDistance = 5;
    f.AddImage(f.canvasNode, "Backdrop", {0, 0}, {100, 100}, {0, 0, 1, 1});
    tw::Node* cube = f.scene.CreateRoot("Cube");
    cube->SetPosition({0, 0, -8});
    auto* mr = cube->AddComponent<tw::MeshRenderer>();
    mr->Mesh.shape = "box";
    auto unlit = std::make_shared<tw::Material>();
    // Unlit, so the cube shows its plain red and the check needs no allowance for shading.
    unlit->Shader = tw::Material::ShaderKind::Unlit;
    unlit->SetColor(tw::Material::ColorId, {1, 0, 0, 1});
    mr->SetSharedMaterial(unlit);
    // A world-space canvas: a 1 m square at (3, 3), in front of the backdrop.
    tw::Node* worldNode = f.scene.CreateRoot("WorldCanvas");
    worldNode->SetPosition({3, 3, -6});
    // 100 canvas units at a scale of 0.01 make the 1 m square.
    worldNode->SetLocalScale(glm::vec3(0.01f));
    worldNode->AddComponent<tw::Canvas>()->RenderMode = tw::Canvas::Mode::WorldSpace;
    tw::RectTransform::Of(*worldNode).SizeDelta = {100, 100};
    worldNode->AddComponent<tw::Image>()->Color = {1, 1, 0, 1};
    // A line across the bottom, in front of everything.
    tw::Node* lineNode = f.scene.CreateRoot("Line");
    auto* line = lineNode->AddComponent<tw::LineRenderer>();
    // The camera stands at z = -10, so the line is 3 m away, behind the cube's distance but nearer
    // than the world canvas at 4 m and the backdrop at 5 m.
    line->Positions = {{-4, -3, -7}, {4, -3, -7}};
    line->SetWidth(0.4f);
    line->StartColor = line->EndColor = {1, 1, 1, 1};
    f.world.Frame(0.02);
    tw::Renderer& r = gl.GetRenderer();
    r.Render(f.world);
    EXPECT_TRUE(NearColor(r.ReadPixel(50, 50), {1, 0, 0, 1}, 2));  // the cube covers the canvas
    EXPECT_TRUE(NearColor(r.ReadPixel(20, 80), {0, 0, 1, 1}, 2));  // the canvas elsewhere
    EXPECT_TRUE(NearColor(r.ReadPixel(80, 80), {1, 1, 0, 1}, 2));  // the world canvas at (3, 3)
    EXPECT_TRUE(NearColor(r.ReadPixel(50, 20), {1, 1, 1, 1}, 2));  // the line at y = -3
    // The line ends at x = -4, which is pixel 10, so pixel 2 shows the backdrop again.
    EXPECT_TRUE(NearColor(r.ReadPixel(2, 20), {0, 0, 1, 1}, 2));   // past its end
}

}  // namespace

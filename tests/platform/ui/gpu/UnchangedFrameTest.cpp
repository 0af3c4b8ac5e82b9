#include <gtest/gtest.h>

#include <functional>

#include "../UiFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "support/render/OffscreenContext.h"

namespace {

// A window's renderer draws a frame only when it differs from the last one drawn: whatever changes the
// picture (a mesh, a colour, the camera, a label, a canvas group, the screen, a texture) is drawn once,
// and a frame like the one before is not drawn at all.
//
// The first signature makes the label's glyph atlas and the box's mesh before the first draw makes
// GpuGarbage's queue: those statics then die after the queue at exit, and their GL names went into freed
// memory until the queue became one that is never destroyed.
TEST(UnchangedFrames, OnlyAChangedPictureIsDrawnAgain) {
    tw::test::OffscreenContext gl(120, 200);
    ASSERT_TRUE(gl.Ok());
    tw::test::UiFixture f(120, 200);
    f.world.Time().SetFixedFrameTime(1.0f / 60.0f);
    tw::RenderSystem render;
    render.SetSkipUnchanged(true);
    tw::UiRenderer ui(render.GetRenderer());
    f.world.AddSystem(&render);
    tw::Node* camNode = f.scene.CreateRoot("Camera");
    camNode->SetPosition({0, 0, -10});
    auto* camera = camNode->AddComponent<tw::Camera>();
    tw::Node* box = f.scene.CreateRoot("Box");
    auto* mesh = box->AddComponent<tw::MeshRenderer>();
    mesh->Mesh.shape = "box";
    auto* group = f.canvasNode->AddComponent<tw::CanvasGroup>();
    tw::RectTransform& rt = f.AddRect(f.canvasNode, "Label", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});
    auto* label = rt.GetNode()->AddComponent<tw::Text>();
    label->SetText("Still");
    tw::Texture texture(4, 4, tw::Texture::Format::Rgba8);

    f.world.Frame(0.0);
    EXPECT_TRUE(render.DrewLastFrame());
    for (int i = 1; i <= 3; ++i) {
        f.world.Frame(0.0);
        EXPECT_FALSE(render.DrewLastFrame());
        EXPECT_EQ(render.UndrawnFrames(), i);
    }

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a mesh moves",
         [&] {
             box->SetPosition({0.5f, 0, 0});
         }},
        {"the shared material's colour",
         [&] {
             mesh->SharedMaterial()->SetColor(tw::Material::ColorId, {0, 1, 0, 1});
         }},
        {"a renderer's own colour",
         [&] {
             mesh->SetColor(tw::Material::ColorId, {1, 0, 0, 1});
         }},
        {"the camera turns", [&] { camNode->SetRotation(glm::angleAxis(0.1f, glm::vec3(0, 1, 0))); }},
        {"the background",
         [&] {
             camera->BackgroundColor = {0.3f, 0.2f, 0.1f, 1};
         }},
        {"a label's text", [&] { label->SetText("Moved"); }},
        {"a label's colour",
         [&] {
             label->Color = {1, 0, 0, 1};
         }},
        {"a group fades", [&] { group->Alpha = 0.5f; }},
        {"the screen's size", [&] { tw::Screen::Set(100, 200, 160.0f); }},
        {"a texture's pixels", [&] { texture.MarkAllDirty(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        f.world.Frame(0.0);
        EXPECT_TRUE(render.DrewLastFrame());
        EXPECT_EQ(render.UndrawnFrames(), 0);
        f.world.Frame(0.0);
        EXPECT_FALSE(render.DrewLastFrame());
    }

    // A turn easing back to level by a fixed fraction a frame (the tilt's way) stops being drawn once what
    // is left is far below a pixel, not only when the float underflows minutes later.
    int drawn = 0;
    float angle = 0.01f;
    for (int i = 0; i < 1000; ++i, angle *= 1.0f - 1.0f / 60.0f) {
        camNode->SetRotation(glm::angleAxis(angle, glm::vec3(1, 0, 0)));
        f.world.Frame(0.0);
        drawn += render.DrewLastFrame() ? 1 : 0;
    }
    EXPECT_GT(drawn, 50);
    EXPECT_LT(drawn, 600);

    // A lost picture is drawn again; a hidden window draws nothing, changed or not, and draws on return.
    render.Invalidate();
    f.world.Frame(0.0);
    EXPECT_TRUE(render.DrewLastFrame());
    render.SetHidden(true);
    box->SetPosition({-0.5f, 0, 0});
    f.world.Frame(0.0);
    EXPECT_FALSE(render.DrewLastFrame());
    render.SetHidden(false);
    f.world.Frame(0.0);
    EXPECT_TRUE(render.DrewLastFrame());
    f.world.RemoveSystem(&render);
}

}  // namespace

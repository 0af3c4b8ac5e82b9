#include <epoxy/gl.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#include "support/TempFolder.h"
#include "support/render/OffscreenContext.h"

namespace {

using Quality = tw::PostProcessLayer::QualityLevel;

// A camera over a lit box and a glowing one: the edge filter runs, and bloom at high quality.
struct WindowStage {
    tw::World world;
    tw::Scene& scene = world.CreateScene("window");
    tw::PostProcessLayer* layer = nullptr;
    tw::Node* box = nullptr;

    WindowStage() {
        tw::Node* n = scene.CreateRoot("Camera");
        n->SetPosition({0, 0, -6});
        auto* camera = n->AddComponent<tw::Camera>();
        camera->FieldOfView = 40;
        camera->BackgroundColor = {0.09f, 0.11f, 0.16f, 1};
        layer = n->AddComponent<tw::PostProcessLayer>();
        box = Add({-0.6f, 0.2f, 0}, 0.0f);
        Add({0.8f, -0.5f, 0}, 2.0f);
    }
    tw::Node* Add(glm::vec3 at, float emission) {
        tw::Node* n = scene.CreateRoot("Box");
        n->SetPosition(at);
        n->SetRotation(glm::quat(glm::radians(glm::vec3(20, 35, 10))));
        auto* r = n->AddComponent<tw::MeshRenderer>();
        r->Mesh.shape = "box";
        auto m = std::make_shared<tw::Material>();
        m->SetColor(tw::Material::ColorId, {0.8f, 0.5f, 0.2f, 1});
        m->SetFloat(tw::Material::EmissionId, emission);
        r->SetSharedMaterial(m);
        return n;
    }
};

std::vector<uint8_t> PicturePixels(tw::Renderer& r) {
    std::vector<uint8_t> rgba;
    r.ReadPixels(rgba);
    return rgba;
}

// What the window's framebuffer holds (before its swap), colour only, rows from the bottom.
std::vector<uint8_t> WindowPixels(int width, int height) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width * height * 3));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// Drawn straight into the window or into the renderer's picture and copied there: the window shows the same
// pixels, and reading the frame back gives the same picture, for every way a frame can end (edge filter,
// bloom, multisampling; a frame with no pass is copied either way).
TEST(WindowFramebuffer, AFrameDrawnIntoTheWindowIsThePictureACopyWouldShow) {
    tw::test::OffscreenContext gl(96, 128);
    ASSERT_TRUE(gl.Ok());
    tw::Renderer& r = gl.GetRenderer();
    struct Case {
        const char* what;
        Quality quality;
        bool antiAliasing;
        int samples;
    };
    const Case cases[] = {
        {"edge filter", Quality::Low, true, 1},
        {"bloom and edge filter", Quality::High, true, 1},
        {"neither pass", Quality::Low, false, 1},
        {"multisampled", Quality::Low, true, 4},
        {"multisampled with bloom", Quality::High, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowStage s;
        s.layer->Quality = c.quality;
        s.layer->AntiAliasing = c.antiAliasing;
        r.SetSamples(c.samples);
        s.world.Frame(0.0);
        r.DrawIntoWindow(false);
        r.Render(s.world);
        ASSERT_FALSE(r.DrewIntoWindow());
        const std::vector<uint8_t> picture = PicturePixels(r);
        r.Present(96, 128);
        const std::vector<uint8_t> copied = WindowPixels(96, 128);

        // Another colour in the window first, so a frame that left it untouched cannot pass.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        r.DrawIntoWindow(true);
        r.Render(s.world);
        EXPECT_EQ(r.DrewIntoWindow(), c.antiAliasing);
        EXPECT_EQ(r.Stats().bloom, c.quality == Quality::High);
        r.Present(96, 128);
        EXPECT_TRUE(WindowPixels(96, 128) == copied);
        EXPECT_TRUE(PicturePixels(r) == picture);
    }
    r.DrawIntoWindow(false);
    r.SetSamples(1);
}

// In the loop: every frame drawn goes to the window except the one a screenshot is taken of, which is
// copied; an unchanged frame is neither drawn nor presented, so the window keeps the last picture.
TEST(WindowFramebuffer, OnlyAScreenshotFrameIsCopiedAndAnUnchangedOneIsNotPresented) {
    tw::test::OffscreenContext gl(96, 128);
    ASSERT_TRUE(gl.Ok());
    tw::test::TempFolder temp;
    WindowStage s;
    s.world.Time().SetFixedFrameTime(1.0f / 60.0f);
    int presented = 0;
    bool intoWindow = false;
    tw::RenderSystem render([&](tw::Renderer& r) {
        ++presented;
        intoWindow = r.DrewIntoWindow();
        r.Present(96, 128);
    });
    render.SetSkipUnchanged(true);
    s.world.AddSystem(&render);

    s.world.Frame(0.0);
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(intoWindow);
    s.world.Frame(0.0);
    EXPECT_EQ(presented, 1);  // unchanged: no swap
    s.box->SetPosition({-0.4f, 0.2f, 0});
    s.world.Frame(0.0);
    EXPECT_EQ(presented, 2);
    EXPECT_TRUE(intoWindow);

    render.RequestScreenshot(temp / "shot.png");
    s.world.Frame(0.0);
    EXPECT_TRUE(render.LastScreenshotSaved());
    EXPECT_EQ(presented, 3);
    EXPECT_FALSE(intoWindow);
    s.world.RemoveSystem(&render);
}

}  // namespace

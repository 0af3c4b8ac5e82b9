#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/RenderInterpolation.h"
#include "platform/scene/World.h"
#include "support/render/OffscreenContext.h"

using tw::test::NearColor;

namespace {

struct SceneFixture {
    tw::World world;
    tw::Scene& scene = world.CreateScene("render");

    tw::Camera& AddCamera(const glm::vec3& position, bool orthographic, float size) {
        tw::Node* n = scene.CreateRoot("Camera");
        n->SetPosition(position);
        auto* cam = n->AddComponent<tw::Camera>();
        cam->Orthographic = orthographic;
        if (orthographic)
            cam->OrthographicSize = size;
        else
            cam->FieldOfView = size;
        cam->BackgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
        cam->FarClip = 50.0f;
        // Colours and framing are measured at exact pixels: no edge filter unless a test asks for one.
        n->AddComponent<tw::PostProcessLayer>()->AntiAliasing = false;
        return *cam;
    }
    // An unlit material of one colour, so that every pixel of the shape has exactly that colour.
    tw::MeshRenderer& AddShape(const std::string& desc, const glm::vec3& position, const glm::vec4& color,
                               const glm::quat& rotation = {1, 0, 0, 0}, float scale = 1.0f) {
        tw::Node* n = scene.CreateRoot(desc);
        n->SetPosition(position);
        n->SetRotation(rotation);
        n->SetLocalScale(glm::vec3(scale));
        auto* r = n->AddComponent<tw::MeshRenderer>();
        r->Mesh.shape = desc;
        if (desc == "tube")
            r->Mesh.parameters = {{"points", {{-0.6, -0.3, 0}, {0, 0.3, 0}, {0.6, -0.3, 0}}},
                                  {"radius", 0.2}};
        auto m = std::make_shared<tw::Material>();
        m->Shader = tw::Material::ShaderKind::Unlit;
        m->SetColor(tw::Material::ColorId, color);
        r->SetSharedMaterial(m);
        return *r;
    }
};

glm::u8vec4 PixelAt(tw::Renderer& r, const tw::Camera& cam, const glm::vec3& world) {
    const glm::vec3 s = cam.WorldToScreenPoint(world);
    return r.ReadPixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
}

TEST(MeshRendering, EveryPrimitiveShowsItsColourWhereItStands) {
    tw::test::OffscreenContext gl(120, 120);
    ASSERT_TRUE(gl.Ok());
    SceneFixture f;
    tw::Camera& cam = f.AddCamera({0, 0, -10}, true, 5.0f);
    struct Case {
        const char* shape;
        glm::vec3 at;
        glm::vec3 sample;  // offset from the centre to a point the shape covers
        glm::quat rotation;
        float scale;
    };
    const glm::quat faceCamera = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));  // plane up -> -z
    const Case cases[] = {
        {"box", {-3.6f, 2.4f, 0}, {0, 0, 0}, {1, 0, 0, 0}, 1.0f},
        {"sphere", {-1.2f, 2.4f, 0}, {0, 0, 0}, {1, 0, 0, 0}, 1.0f},
        {"cylinder", {1.2f, 2.4f, 0}, {0, 0.5f, 0}, {1, 0, 0, 0}, 0.8f},
        {"capsule", {3.6f, 2.4f, 0}, {0, -0.5f, 0}, {1, 0, 0, 0}, 0.8f},
        {"plane", {-3.6f, 0, 0}, {0.3f, 0.3f, 0}, faceCamera, 1.0f},
        {"quad", {-1.2f, 0, 0}, {-0.3f, 0.3f, 0}, {1, 0, 0, 0}, 1.0f},
        {"wedge", {1.2f, 0, 0}, {0, -0.3f, 0}, {1, 0, 0, 0}, 1.0f},
        {"ring", {3.6f, 0, 0}, {0.42f, 0, 0}, {1, 0, 0, 0}, 1.0f},
        {"gear", {-3.6f, -2.4f, 0}, {0.25f, 0, 0}, {1, 0, 0, 0}, 1.0f},
        {"tube", {-1.2f, -2.4f, 0}, {0, 0.3f, 0}, {1, 0, 0, 0}, 1.0f},
    };
    std::vector<glm::vec4> colors;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Distinct, well separated colours.
        colors.push_back({(i % 3) * 0.4f + 0.2f, ((i / 3) % 3) * 0.4f + 0.1f, (i % 2) * 0.6f + 0.3f, 1.0f});
        f.AddShape(cases[i].shape, cases[i].at, colors[i], cases[i].rotation, cases[i].scale);
    }
    f.world.Frame(0.0);
    gl.GetRenderer().Render(f.world);

    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(NearColor(PixelAt(gl.GetRenderer(), cam, cases[i].at + cases[i].sample), colors[i], 2))
            << cases[i].shape;
    // The ring's hole and the empty grid cell show the background, opaque as the window shows it.
    EXPECT_TRUE(NearColor(PixelAt(gl.GetRenderer(), cam, cases[7].at), {0.1f, 0.1f, 0.1f, 1.0f}, 2));
    EXPECT_TRUE(NearColor(PixelAt(gl.GetRenderer(), cam, {3.6f, -2.4f, 0}), {0.1f, 0.1f, 0.1f, 1.0f}, 2));
    EXPECT_EQ(gl.GetRenderer().Stats().drawCalls, static_cast<int>(std::size(cases)));
}

// A unit cube must cover exactly the pixels the projection maths gives, for both kinds of camera.
TEST(MeshRendering, UnitCubeFramingMatchesTheProjection) {
    const int w = 160, h = 100;
    tw::test::OffscreenContext gl(w, h);
    ASSERT_TRUE(gl.Ok());
    struct Case {
        bool orthographic;
        float size;  // orthographic size or field of view
        glm::vec3 cube;
        float halfWidthPx, halfHeightPx;  // of the cube's face towards the camera, from the maths
    };
    const float d = 5.0f, fov = 40.0f;
    // Perspective: the near face (z = -0.5) is d - 0.5 in front of the camera.
    const float perspHalf = 0.5f / ((d - 0.5f) * std::tan(glm::radians(fov) * 0.5f)) * h * 0.5f;
    const Case cases[] = {
        {true, 2.0f, {0, 0, 0}, 0.5f / 2.0f * h * 0.5f, 0.5f / 2.0f * h * 0.5f},
        {true, 2.0f, {1.0f, -0.5f, 3.0f}, 0.5f / 2.0f * h * 0.5f, 0.5f / 2.0f * h * 0.5f},
        {false, fov, {0, 0, 0}, perspHalf, perspHalf},
    };
    for (const Case& c : cases) {
        SceneFixture f;
        tw::Camera& cam = f.AddCamera({0, 0, -d}, c.orthographic, c.size);
        f.AddShape("box", c.cube, {1, 1, 1, 1});
        f.world.Frame(0.0);
        gl.GetRenderer().Render(f.world);
        // Centre of the face on screen.
        const glm::vec3 centre = cam.WorldToScreenPoint(c.cube - glm::vec3(0, 0, 0.5f));
        const float pxPerM = c.orthographic ? h * 0.5f / c.size : 0.0f;
        if (c.orthographic) {
            EXPECT_NEAR(centre.x, w * 0.5f + c.cube.x * pxPerM, 0.01f);
            EXPECT_NEAR(centre.y, h * 0.5f + c.cube.y * pxPerM, 0.01f);
        }
        auto covered = [&](float dx, float dy) {
            const glm::u8vec4 p = gl.GetRenderer().ReadPixel(static_cast<int>(std::floor(centre.x + dx)),
                                                             static_cast<int>(std::floor(centre.y + dy)));
            return p.a == 255 && p.r == 255;
        };
        const float in = 1.5f, out = 1.5f;  // pixels inside / outside the predicted edge
        EXPECT_TRUE(covered(c.halfWidthPx - in, 0)) << c.orthographic;
        EXPECT_FALSE(covered(c.halfWidthPx + out, 0)) << c.orthographic;
        EXPECT_TRUE(covered(-c.halfWidthPx + in, 0)) << c.orthographic;
        EXPECT_FALSE(covered(-c.halfWidthPx - out, 0)) << c.orthographic;
        EXPECT_TRUE(covered(0, c.halfHeightPx - in)) << c.orthographic;
        EXPECT_FALSE(covered(0, c.halfHeightPx + out)) << c.orthographic;
        EXPECT_TRUE(covered(0, -c.halfHeightPx + in)) << c.orthographic;
        EXPECT_FALSE(covered(0, -c.halfHeightPx - out)) << c.orthographic;
    }
}

TEST(MeshRendering, SoftLightingScaledBySceneLightEffect) {
    tw::test::OffscreenContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    SceneFixture f;
    // Looking down at a box from above and in front, so that its top and front faces both show.
    tw::Camera& cam = f.AddCamera({0, 3, -3}, true, 1.5f);
    cam.GetNode()->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    tw::MeshRenderer& box = f.AddShape("box", {0, 0, 0}, {0.8f, 0.4f, 0.2f, 1});
    auto lit = std::make_shared<tw::Material>();
    lit->SetColor(tw::Material::ColorId, {0.8f, 0.4f, 0.2f, 1});
    box.SetSharedMaterial(lit);
    f.world.Frame(0.0);
    auto faces = [&] {
        gl.GetRenderer().Render(f.world);
        return std::pair{PixelAt(gl.GetRenderer(), cam, {0, 0.5f, 0.1f}),
                         PixelAt(gl.GetRenderer(), cam, {0, 0.1f, -0.5f})};
    };
    auto [top, front] = faces();
    // Lit: the top faces the light more than the front; both keep the hue and never go black.
    EXPECT_GT(top.r, front.r);
    EXPECT_GT(front.r, 0.8f * 255 * 0.45f);
    EXPECT_LE(top.r, 0.8f * 255 + 1);
    EXPECT_GT(top.r, top.g);
    EXPECT_GT(top.g, top.b);
    // Light effect 0: the plain colour on every face.
    lit->SetFloat(tw::Material::LightEffectId, 0.0f);
    auto [flatTop, flatFront] = faces();
    EXPECT_TRUE(NearColor(flatTop, {0.8f, 0.4f, 0.2f, 1}, 2));
    EXPECT_TRUE(NearColor(flatFront, {0.8f, 0.4f, 0.2f, 1}, 2));
    // The level colour shows where the region says so, here through a per-renderer override.
    box.SetColor(tw::Material::RegionId, {0, 0, 1, 0});
    lit->SetColor(tw::Material::LevelColorId, {0.1f, 0.9f, 0.5f, 1});
    EXPECT_TRUE(NearColor(faces().first, {0.1f, 0.9f, 0.5f, 1}, 2));
}

TEST(MeshRendering, CamerasDrawInDepthOrderWithTheirClearModes) {
    tw::test::OffscreenContext gl(80, 80);
    ASSERT_TRUE(gl.Ok());
    SceneFixture f;
    // Added first but drawn last: the depth-only camera keeps the picture of the solid one under it.
    tw::Camera& top = f.AddCamera({0, 0, -10}, true, 1.0f);
    top.Depth = 1;
    top.Clear = tw::Camera::ClearMode::DepthOnly;
    top.CullingMask = 1u << 5;
    tw::Camera& base = f.AddCamera({0, 0, -10}, true, 4.0f);
    base.BackgroundColor = {0, 0, 1, 1};
    base.CullingMask = 1u << 0;
    tw::MeshRenderer& small = f.AddShape("box", {0, 0, 0}, {1, 0, 0, 1});  // layer 0: base only
    tw::MeshRenderer& big = f.AddShape("box", {0, 0, 0}, {0, 1, 0, 1});    // layer 5: top only
    big.GetNode()->SetLayer(5);
    // A third camera with a viewport in the left bottom corner, cleared to white.
    tw::Camera& corner = f.AddCamera({0, 0, -10}, true, 4.0f);
    corner.Depth = 2;
    corner.ViewportRect = {0, 0, 0.25f, 0.25f};
    corner.BackgroundColor = {1, 1, 1, 1};
    corner.CullingMask = 0;
    f.world.Frame(0.0);
    gl.GetRenderer().Render(f.world);
    tw::Renderer& r = gl.GetRenderer();
    EXPECT_EQ(r.Stats().cameras, 3);
    // Centre: the top camera's big green box over the base camera's red one.
    EXPECT_TRUE(NearColor(r.ReadPixel(40, 40), {0, 1, 0, 1}, 2));
    // Outside the green box (it spans half the view): the base camera's blue.
    EXPECT_TRUE(NearColor(r.ReadPixel(40, 75), {0, 0, 1, 1}, 2));
    EXPECT_TRUE(NearColor(r.ReadPixel(5, 5), {1, 1, 1, 1}, 2));
    EXPECT_TRUE(NearColor(r.ReadPixel(10, 40), {0, 0, 1, 1}, 2));
    (void)small;
}

}  // namespace

namespace {

TEST(MeshRendering, MultisamplingSmoothsEdgesOnly) {
    tw::test::OffscreenContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    SceneFixture f;
    tw::Camera& cam = f.AddCamera({0, 0, -10}, true, 1.0f);
    cam.BackgroundColor = {0, 0, 0, 1};
    // With one sample anti-aliasing would be the edge filter: only multisampling is asked for here.
    auto* layer = cam.GetNode()->GetComponent<tw::PostProcessLayer>();
    f.AddShape("box", {0, 0, 0}, {1, 1, 1, 1}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    f.world.Frame(0.0);
    auto partlyCovered = [&](int samples) {
        layer->AntiAliasing = samples > 1;
        gl.GetRenderer().SetSamples(samples);
        gl.GetRenderer().Render(f.world);
        std::vector<uint8_t> rgba;
        gl.GetRenderer().ReadPixels(rgba);
        int partial = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            partial += rgba[i] > 8 && rgba[i] < 247;
        return partial;
    };
    EXPECT_EQ(partlyCovered(1), 0);
    EXPECT_GT(partlyCovered(4), 40);  // along the edges of the tilted square
    EXPECT_EQ(gl.GetRenderer().Samples(), 4);
    EXPECT_TRUE(NearColor(gl.GetRenderer().ReadPixel(32, 32), {1, 1, 1, 1}, 1));
    EXPECT_TRUE(NearColor(gl.GetRenderer().ReadPixel(2, 2), {0, 0, 0, 1}, 1));
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/scene/World.h"
#include "support/render/OffscreenContext.h"
#include "support/render/ReferenceImage.h"

using tw::test::MatchesReference;

namespace {

// A small stage: a camera in front of a board, a post-process layer on the camera to pick the quality,
// and parts placed on the board. The light comes from the upper left, in front.
struct Stage {
    tw::World world;
    tw::Scene& scene = world.CreateScene("look");
    tw::Camera* camera = nullptr;
    tw::PostProcessLayer* layer = nullptr;

    Stage() {
        tw::Node* n = scene.CreateRoot("Camera");
        n->SetPosition({0, 0, -6});
        camera = n->AddComponent<tw::Camera>();
        camera->FieldOfView = 40;
        camera->BackgroundColor = {0.09f, 0.11f, 0.16f, 1};
        layer = n->AddComponent<tw::PostProcessLayer>();
    }
    tw::MeshRenderer& Add(const char* shape, glm::vec3 at, glm::vec3 scale, std::shared_ptr<tw::Material> m) {
        tw::Node* n = scene.CreateRoot(shape);
        n->SetPosition(at);
        n->SetLocalScale(scale);
        auto* r = n->AddComponent<tw::MeshRenderer>();
        r->Mesh.shape = shape;
        r->SetSharedMaterial(std::move(m));
        return *r;
    }
    void Board(const glm::vec3& color = {0.55f, 0.5f, 0.45f}) {
        Add("box", {0, 0, 1.0f}, {6, 6, 0.2f}, Made(color, 0, 0.2f));
    }
    static std::shared_ptr<tw::Material> Made(const glm::vec3& color, float metallic, float smoothness,
                                              float emission = 0, float alpha = 1) {
        auto m = std::make_shared<tw::Material>();
        m->SetColor(tw::Material::ColorId, glm::vec4(color, alpha));
        m->SetFloat(tw::Material::MetallicId, metallic);
        m->SetFloat(tw::Material::SmoothnessId, smoothness);
        m->SetFloat(tw::Material::EmissionId, emission);
        return m;
    }
    void Draw(tw::Renderer& r, tw::PostProcessLayer::QualityLevel quality, bool antiAliasing = true) {
        layer->Quality = quality;
        layer->AntiAliasing = antiAliasing;
        world.Frame(0.0);
        r.Render(world);
    }
    glm::u8vec4 At(tw::Renderer& r, const glm::vec3& world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return r.ReadPixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }
};

int Luma(const glm::u8vec4& p) {
    return (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
}

using Quality = tw::PostProcessLayer::QualityLevel;

// A block standing off the board throws its shadow down and to the right; the light is where the
// shadow is not, and the low quality draws no shadow at all.
TEST(LightPasses, ABlockCastsASoftShadowOnTheBoard) {
    tw::test::OffscreenContext gl(96, 128);
    ASSERT_TRUE(gl.Ok());
    Stage s;
    s.Board();
    s.Add("box", {-0.4f, 0.4f, 0.5f}, {0.8f, 0.8f, 0.4f}, Stage::Made({0.8f, 0.3f, 0.2f}, 0, 0.4f));
    s.Add("sphere", {0.5f, -1.0f, 0.3f}, glm::vec3(0.5f), Stage::Made({0.9f, 0.9f, 0.9f}, 0, 0.7f));
    tw::Renderer& r = gl.GetRenderer();
    const glm::vec3 shaded{0.2f, -0.2f, 0.9f}, open{-1.5f, 1.8f, 0.9f};

    s.Draw(r, Quality::High);
    EXPECT_GT(r.Stats().shadowDraws, 0);
    EXPECT_TRUE(MatchesReference(r, "light-shadow"));
    const int inShadow = Luma(s.At(r, shaded)), inLight = Luma(s.At(r, open));
    EXPECT_LT(inShadow, inLight * 3 / 4) << "the shadow darkens the board by a quarter at least";

    s.Draw(r, Quality::Low);
    EXPECT_EQ(r.Stats().shadowDraws, 0);
    EXPECT_NEAR(Luma(s.At(r, shaded)), Luma(s.At(r, open)), 6) << "no shadow at low quality";
}

// The shadow map is drawn only from casters whose shadow can land in view: a neighbouring level beside
// the view adds no draw and changes no pixel, a block just above the view still throws its shadow in.
TEST(LightPasses, OnlyCastersWhoseShadowCanBeSeenAreDrawn) {
    tw::test::OffscreenContext gl(96, 128);
    ASSERT_TRUE(gl.Ok());
    Stage s;
    s.Board();
    s.Add("box", {-0.4f, 0.4f, 0.5f}, {0.8f, 0.8f, 0.4f}, Stage::Made({0.8f, 0.3f, 0.2f}, 0, 0.4f));
    tw::Renderer& r = gl.GetRenderer();
    s.Draw(r, Quality::High);
    const int alone = r.Stats().shadowDraws;
    std::vector<uint8_t> before, after;
    r.ReadPixels(before);

    // Away from the light, as the next level stands beside the focused one.
    s.Add("box", {9, 0, 1.0f}, {6, 6, 0.2f}, Stage::Made({0.55f, 0.5f, 0.45f}, 0, 0.2f));
    s.Add("box", {8.6f, 0.4f, 0.5f}, {0.8f, 0.8f, 0.4f}, Stage::Made({0.8f, 0.3f, 0.2f}, 0, 0.4f));
    s.Draw(r, Quality::High);
    EXPECT_EQ(r.Stats().shadowDraws, alone);
    r.ReadPixels(after);
    EXPECT_TRUE(before == after) << "a caster left out changed the picture";

    // Above the top edge, between the board and the light: its shadow falls on the board in view.
    const glm::vec3 underIt{0.7f, 1.45f, 0.9f};
    const int lit = Luma(s.At(r, underIt));
    s.Add("box", {0, 2.9f, 0.0f}, {0.6f, 0.6f, 0.6f}, Stage::Made({0.8f, 0.3f, 0.2f}, 0, 0.4f));
    s.Draw(r, Quality::High);
    EXPECT_EQ(r.Stats().shadowDraws, alone + 1);
    EXPECT_LT(Luma(s.At(r, underIt)), lit * 3 / 4) << "the block out of view throws no shadow into it";
}

// Matte paint, gloss paint, brass, steel and glass under the same light: metals take their colour into
// their reflections, gloss shows a highlight, glass lets the board through.
TEST(LightPasses, MaterialsReadAsWhatTheyAreMadeOf) {
    tw::test::OffscreenContext gl(160, 96);
    ASSERT_TRUE(gl.Ok());
    Stage s;
    s.camera->GetNode()->SetPosition({0, 0, -7});
    s.Board({0.2f, 0.22f, 0.28f});
    const glm::vec3 brass{0.86f, 0.68f, 0.3f}, red{0.8f, 0.2f, 0.15f};
    const float x[] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
    s.Add("sphere", {x[0], 0, 0.4f}, glm::vec3(0.8f), Stage::Made(red, 0, 0));
    s.Add("sphere", {x[1], 0, 0.4f}, glm::vec3(0.8f), Stage::Made(red, 0, 0.8f));
    s.Add("sphere", {x[2], 0, 0.4f}, glm::vec3(0.8f), Stage::Made(brass, 0.85f, 0.65f));
    s.Add("sphere", {x[3], 0, 0.4f}, glm::vec3(0.8f), Stage::Made({0.62f, 0.66f, 0.72f}, 0.9f, 0.7f));
    auto glass = Stage::Made({0.8f, 0.92f, 1.0f}, 0, 0.95f, 0, 0.35f);
    glass->Transparent = true;
    s.Add("sphere", {x[4], 0, 0.4f}, glm::vec3(0.8f), glass);
    tw::Renderer& r = gl.GetRenderer();
    s.Draw(r, Quality::High);
    EXPECT_TRUE(MatchesReference(r, "light-materials"));

    // The brightest pixel of each sphere: the glossy one has a highlight the matte one lacks.
    auto brightest = [&](float cx) {
        int best = 0;
        for (float dx = -0.35f; dx <= 0.35f; dx += 0.05f)
            for (float dy = -0.35f; dy <= 0.35f; dy += 0.05f)
                best = std::max(best, Luma(s.At(r, {cx + dx, dy, 0.0f})));
        return best;
    };
    EXPECT_GT(brightest(x[1]), brightest(x[0]) + 40);
    const glm::u8vec4 metal = s.At(r, {x[2], 0, 0});
    EXPECT_GT(metal.r, metal.b + 40) << "brass reflects in its own colour";
}

// An emissive lamp spreads a halo past its edge at high quality; without bloom the background around it
// is the plain background colour.
TEST(LightPasses, EmissiveSurfacesGlowAtHighQualityOnly) {
    tw::test::OffscreenContext gl(96, 96);
    ASSERT_TRUE(gl.Ok());
    Stage s;
    auto lamp = Stage::Made({1.0f, 0.7f, 0.25f}, 0, 0, 1.0f);
    lamp->Shader = tw::Material::ShaderKind::Unlit;
    s.Add("sphere", {0, 0, 0}, glm::vec3(0.6f), lamp);
    tw::Renderer& r = gl.GetRenderer();
    const glm::vec3 halo{0.5f, 0, 0};  // just off the lamp's edge

    s.Draw(r, Quality::High);
    EXPECT_TRUE(r.Stats().bloom);
    EXPECT_TRUE(MatchesReference(r, "light-bloom"));
    const glm::u8vec4 glowing = s.At(r, halo);

    s.Draw(r, Quality::Low);
    EXPECT_FALSE(r.Stats().bloom);
    const glm::u8vec4 plain = s.At(r, halo);
    EXPECT_TRUE(tw::test::NearColor(plain, s.camera->BackgroundColor, 3));
    EXPECT_GT(glowing.r, plain.r + 15);
}

// Without multisampling, anti-aliasing is the edge filter: an edge pixel between a white block and the
// black background becomes a blend; switched off, edges stay hard. Pictures are opaque either way.
TEST(LightPasses, TheEdgeFilterSmoothsEdgesWhenAntiAliasingIsOnAndPicturesAreOpaque) {
    tw::test::OffscreenContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    Stage s;
    s.camera->BackgroundColor = {0, 0, 0, 1};
    auto white = Stage::Made({1, 1, 1}, 0, 0);
    white->Shader = tw::Material::ShaderKind::Unlit;
    tw::Node* block = s.Add("box", {0, 0, 0}, {1.5f, 1.5f, 0.1f}, white).GetNode();
    block->SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
    tw::Renderer& r = gl.GetRenderer();
    auto midTones = [&] {
        std::vector<uint8_t> rgba;
        r.ReadPixels(rgba);
        int blends = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            EXPECT_EQ(rgba[i + 3], 255) << "opaque at pixel " << i / 4;
            if (rgba[i] > 40 && rgba[i] < 215) ++blends;
        }
        return blends;
    };
    s.Draw(r, Quality::Low, false);
    EXPECT_FALSE(r.Stats().edgeFilter);
    EXPECT_EQ(midTones(), 0);
    s.Draw(r, Quality::Low, true);
    EXPECT_TRUE(r.Stats().edgeFilter);
    EXPECT_GT(midTones(), 20);
}

}  // namespace

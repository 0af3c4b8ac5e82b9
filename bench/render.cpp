// A 1080 x 1920 frame on this machine's renderer (Mesa llvmpipe without a GPU): 500 meshes, a full
// canvas of 100 UI elements and 200 glyphs of text, against an empty frame (clear and swap) at the same
// size; and the heap allocations of a steady-state frame. The full frame draws at the default high
// quality (a shadow map, the edge filter); variants add glowing meshes (bloom) or drop to low quality.
// Runs under SDL's offscreen driver.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "Goals.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "platform/window/Window.h"
#include "support/alloc/AllocationCounter.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

struct Look {
    tw::PostProcessLayer::QualityLevel quality = tw::PostProcessLayer::QualityLevel::High;
    bool antiAliasing = true;
    bool glowing = false;  // every tenth mesh a lamp
};

struct Stage {
    std::unique_ptr<tw::Window> window;
    std::unique_ptr<tw::World> world;
    std::unique_ptr<tw::RenderSystem> render;
    std::unique_ptr<tw::UiRenderer> ui;

    explicit Stage(bool full, const Look& look = {}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        tw::WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.vsync = false;
        std::string error;
        window = tw::Window::Open(s, error);
        if (!window) return;
        world = std::make_unique<tw::World>();
        world->Time().SetFixedFrameTime(1.0f / 60.0f);
        // Present copies the picture to the window and swaps; glFinish makes the frame's work count here.
        render = std::make_unique<tw::RenderSystem>([this](tw::Renderer& r) {
            r.Present(window->DrawableWidth(), window->DrawableHeight());
            window->Present();
            glFinish();
        });
        ui = std::make_unique<tw::UiRenderer>(render->GetRenderer());
        world->AddSystem(render.get());
        tw::Scene& scene = world->CreateScene("bench");
        tw::Node* cam = scene.CreateRoot("Camera");
        cam->SetPosition({0, 0, -12});
        auto* camera = cam->AddComponent<tw::Camera>();
        camera->FieldOfView = 50;
        camera->BackgroundColor = {0.11f, 0.13f, 0.19f, 1};
        auto* layer = cam->AddComponent<tw::PostProcessLayer>();
        layer->Quality = look.quality;
        layer->AntiAliasing = look.antiAliasing;
        if (full) Fill(scene, look.glowing);
    }

    void Fill(tw::Scene& scene, bool glowing) {
        const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "wedge", "ring", "gear"};
        auto level = std::make_shared<tw::Material>();
        level->SetColor(tw::Material::RegionId, {0, 0, 1, 0});
        auto lamp = std::make_shared<tw::Material>();
        lamp->SetFloat(tw::Material::EmissionId, 1.0f);
        for (int i = 0; i < 500; ++i) {
            tw::Node* n = scene.CreateRoot("Mesh");
            n->SetPosition({-5.0f + 0.5f * static_cast<float>(i % 20),
                            -9.0f + 0.72f * static_cast<float>(i / 20), 0.0f});
            n->SetRotation(glm::quat(glm::vec3(0.3f * i, 0.2f * i, 0.0f)));
            n->SetLocalScale(glm::vec3(0.4f));
            auto* r = n->AddComponent<tw::MeshRenderer>();
            r->Mesh.shape = meshes[i % 7];
            r->SetSharedMaterial(glowing && i % 10 == 0 ? lamp : level);
        }
        tw::Node* canvasNode = scene.CreateRoot("Canvas");
        canvasNode->AddComponent<tw::Canvas>();
        auto* scaler = canvasNode->AddComponent<tw::CanvasScaler>();
        scaler->UiScaleMode = tw::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->ReferenceResolution = {1080, 1920};
        const tw::Sprite::Shape shapes[] = {tw::Sprite::Shape::None, tw::Sprite::Shape::Circle,
                                            tw::Sprite::Shape::RoundedRect, tw::Sprite::Shape::Star,
                                            tw::Sprite::Shape::Icon};
        for (int i = 0; i < 96; ++i) {
            tw::Node* n = canvasNode->CreateChild("Element");
            auto& rt = tw::RectTransform::Of(*n);
            rt.AnchorMin = rt.AnchorMax = {0, 0};
            rt.AnchoredPosition = {60.0f + 120.0f * static_cast<float>(i % 8),
                                   300.0f + 120.0f * static_cast<float>(i / 8)};
            rt.SizeDelta = {100, 100};
            auto* img = n->AddComponent<tw::Image>();
            img->Sprite.shape = shapes[i % 5];
            img->Sprite.icon = static_cast<tw::Sprite::Icon>(i % static_cast<int>(tw::Sprite::Icon::Count));
            img->Color = {1, 0.7f, 0.2f, 0.9f};
        }
        // Four labels of 50 characters: 200 glyphs.
        for (int i = 0; i < 4; ++i) {
            tw::Node* n = canvasNode->CreateChild("Label");
            auto& rt = tw::RectTransform::Of(*n);
            rt.AnchorMin = rt.AnchorMax = {0.5f, 0};
            rt.AnchoredPosition = {0, 80.0f + 50.0f * static_cast<float>(i)};
            rt.SizeDelta = {1000, 50};
            auto* t = n->AddComponent<tw::Text>();
            t->FontSize = 36;
            t->Wrap = false;
            t->SetText("TheQuickBrownFoxJumpsOverTheLazyDogAndRunsAway1234");
        }
    }
};

void Frames(benchmark::State& state, bool full, int samples = 1, const Look& look = {}) {
    Stage stage(full, look);
    if (!stage.window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    stage.render->GetRenderer().SetSamples(samples);
    for (int i = 0; i < 3; ++i)
        stage.world->Frame(0.0);  // uploads, glyphs, first layouts
    uint64_t allocations = 0, ownAllocations = 0, frames = 0;
    for (auto _ : state) {
        tw::test::AllocationScope scope;
        stage.world->Frame(0.0);
        allocations += scope.Count();
        ownAllocations += scope.NewCount();
        ++frames;
    }
    const tw::RenderStats& s = stage.render->GetRenderer().Stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["ui_quads"] = static_cast<double>(stage.ui->QuadsDrawn());
    // Every allocation of the frame, the GL driver's own included, and the game's (operator new) alone.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["game_allocs_per_frame"] =
        frames ? static_cast<double>(ownAllocations) / static_cast<double>(frames) : 0.0;
}

void BM_EmptyFrame(benchmark::State& state) {
    Frames(state, false);
}
void BM_FullFrame(benchmark::State& state) {
    Frames(state, true);
}
// What a machine with a GPU gets by default (4 samples per pixel), paid in full by the software renderer.
void BM_FullFrameMultisampled(benchmark::State& state) {
    Frames(state, true, 4);
}
// Fifty of the meshes glow: the bloom pass runs.
void BM_FullFrameGlowing(benchmark::State& state) {
    Frames(state, true, 1, {.glowing = true});
}
// The quality switch at low: no shadow map, no bloom; the edge filter stays.
void BM_FullFrameLowQuality(benchmark::State& state) {
    Frames(state, true, 1, {.quality = tw::PostProcessLayer::QualityLevel::Low, .glowing = true});
}
// Low quality without anti-aliasing: the frame as it was drawn before the finishing passes.
void BM_FullFrameLowQualityNoAA(benchmark::State& state) {
    Frames(state, true, 1,
           {.quality = tw::PostProcessLayer::QualityLevel::Low, .antiAliasing = false, .glowing = true});
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullFrameMultisampled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullFrameGlowing)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullFrameLowQuality)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FullFrameLowQualityNoAA)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(
        argc, argv,
        {{"BM_FullFrame", "1080x1920 frame: the game's heap allocations", 0, "allocs",
          "game_allocs_per_frame"},
         {"BM_FullFrame", "1080x1920 frame: all heap allocations (GL driver's too)", 0, "allocs",
          "allocs_per_frame"}});
}

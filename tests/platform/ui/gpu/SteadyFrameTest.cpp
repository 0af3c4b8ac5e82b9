#include <gtest/gtest.h>

#include "../UiFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderInterpolation.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "support/render/OffscreenContext.h"
#if TW_COUNT_ALLOCATIONS
#include "support/alloc/AllocationCounter.h"
#endif

namespace {

// A frame like the game's — meshes (one of them interpolated and moving), a canvas with shapes, a fading
// group, a text label that changes colour, a line — allocates nothing once everything has been drawn once.
TEST(SteadyFrame, DrawingAFrameAllocatesNothing) {
#if !TW_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
#else
    tw::test::OffscreenContext gl(120, 200);
    ASSERT_TRUE(gl.Ok());
    tw::test::UiFixture f(120, 200);
    f.world.Time().SetFixedFrameTime(1.0f / 60.0f);
    tw::RenderSystem render;
    tw::UiRenderer ui(render.GetRenderer());
    f.world.AddSystem(&render);
    tw::Node* cam = f.scene.CreateRoot("Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<tw::Camera>();
    tw::Node* moving = nullptr;
    for (const char* shape : {"box", "sphere", "gear", "capsule"}) {
        tw::Node* n = f.scene.CreateRoot(shape);
        auto* r = n->AddComponent<tw::MeshRenderer>();
        r->Mesh.shape = shape;
        moving = n;
    }
    tw::RenderInterpolation::Track(*moving);
    auto* group = f.canvasNode->AddComponent<tw::CanvasGroup>();
    f.AddImage(f.canvasNode, "Star", {10, 10}, {40, 40}).Sprite.shape = tw::Sprite::Shape::Star;
    tw::RectTransform& rt = f.AddRect(f.canvasNode, "Label", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});
    auto* label = rt.GetNode()->AddComponent<tw::Text>();
    label->SetText("Steady, <color=red>steady</color>");
    label->AutoSize = true;
    auto* line = f.scene.CreateRoot("Line")->AddComponent<tw::LineRenderer>();
    line->Positions = {{-2, -2, 0}, {2, 2, 0}, {3, -1, 0}};
    for (int i = 0; i < 10; ++i)
        f.world.Frame(0.0);

    tw::test::AllocationScope scope;
    for (int i = 0; i < 30; ++i) {
        // What game code does every frame: move a body, fade a group, tint a label.
        moving->SetPosition({0.01f * static_cast<float>(i), 0, 0});
        group->Alpha = 0.5f + 0.01f * static_cast<float>(i);
        label->Color = {1, 1, 1.0f - 0.01f * static_cast<float>(i), 1};
        f.world.Frame(0.0);
    }
    // Mesa's software driver mallocs inside glBufferData (about 20 times a frame here), which no game
    // code can avoid; the game's own allocations are what is counted.
    EXPECT_EQ(scope.NewCount(), 0u);
    EXPECT_GT(render.GetRenderer().Stats().drawCalls, 4);
    tw::RenderInterpolation::Reset();
    f.world.RemoveSystem(&render);
#endif
}

}  // namespace

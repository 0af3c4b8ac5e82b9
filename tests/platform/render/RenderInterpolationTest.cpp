#include <gtest/gtest.h>

#include "platform/render/RenderInterpolation.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace {

// Stands in for the physics step: moves the body 1 m along x per fixed step, then the renderer's capture
// runs (the render system does it after physics).
struct SteppingBody : tw::WorldSystem {
    tw::Node* body = nullptr;
    void FixedStep(tw::World& world, float) override {
        if (body) body->SetPosition(body->Position() + glm::vec3(1, 0, 0));
        tw::RenderInterpolation::Capture(world);
    }
};

struct InterpolationFixture : ::testing::Test {
    tw::World world;
    SteppingBody physics;
    tw::Node* body = nullptr;
    tw::Node* child = nullptr;
    void SetUp() override {
        tw::RenderInterpolation::Reset();
        world.Time().SetFixedDeltaTime(0.02f);
        world.Time().SetFixedFrameTime(0.005f);  // four frames per step
        world.AddSystem(&physics);
        body = world.CreateScene("s").CreateRoot("Ball");
        child = body->CreateChild("Shell");
        child->SetLocalPosition({0, 0.5f, 0});
        body->SetLocalScale(glm::vec3(2.0f));
        tw::RenderInterpolation::Track(*body);
        physics.body = body;
    }
    void TearDown() override { tw::RenderInterpolation::Reset(); }
    float Alpha() const {
        const tw::Clock& c = world.Time();
        return static_cast<float>((c.Time() - c.FixedTime()) / c.FixedDeltaTime());
    }
    glm::vec3 Drawn(tw::Node& n) {
        tw::RenderInterpolation::Prepare(world, Alpha());
        return glm::vec3(tw::RenderInterpolation::DrawMatrix(n)[3]);
    }
};

TEST_F(InterpolationFixture, DrawsBetweenTheLastTwoStepsWithoutTouchingTheNode) {
    for (int i = 0; i < 8; ++i)
        world.Frame(0.0);  // two steps done: x = 2, previous x = 1
    ASSERT_EQ(world.Time().FixedStepCount(), 2u);
    EXPECT_FLOAT_EQ(body->Position().x, 2.0f);
    const float expected[] = {1.25f, 1.5f, 1.75f, 2.0f};  // frames 9..12: a quarter step further each
    world.Frame(0.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Drawn(*body).x, expected[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(body->Position().x, 2.0f);  // what game code reads
        // The subtree moves along, keeping its offset (scaled by the body).
        EXPECT_NEAR(Drawn(*child).x, expected[i], 1e-4f);
        EXPECT_NEAR(Drawn(*child).y, 1.0f, 1e-5f);
        world.Frame(0.0);
    }
    EXPECT_NEAR(Drawn(*body).x, 2.0f, 1e-4f);  // the next step happened in this frame: alpha back to 0
}

TEST_F(InterpolationFixture, APlacementOutsideTheStepIsDrawnWhereItIsAndDoesNotSmear) {
    for (int i = 0; i < 9; ++i)
        world.Frame(0.0);
    body->SetPosition({10, 0, 0});  // a teleport by game code in a frame
    EXPECT_NEAR(Drawn(*body).x, 10.0f, 1e-5f);
    for (int i = 0; i < 3; ++i)
        world.Frame(0.0);  // the next step moves it to 11
    ASSERT_FLOAT_EQ(body->Position().x, 11.0f);
    // History restarted at the teleport: the drawn pose never runs back towards 2.
    EXPECT_NEAR(Drawn(*body).x, 11.0f, 1e-5f);
    world.Frame(0.0);
    EXPECT_NEAR(Drawn(*body).x, 11.0f, 1e-4f);
}

TEST_F(InterpolationFixture, UntrackedAndDestroyedNodesAreDrawnAsTheyAre) {
    for (int i = 0; i < 9; ++i)
        world.Frame(0.0);
    tw::RenderInterpolation::Untrack(*body);
    EXPECT_FALSE(tw::RenderInterpolation::IsTracked(*body));
    EXPECT_NEAR(Drawn(*body).x, 2.0f, 1e-5f);
    tw::RenderInterpolation::Track(*body);
    world.DestroyImmediate(body);
    physics.body = nullptr;
    world.Frame(0.0);
    for (int i = 0; i < 4; ++i)
        world.Frame(0.0);  // captures prune the dead entry
    tw::Node* other = world.Scenes().front()->CreateRoot("Other");
    EXPECT_FALSE(tw::RenderInterpolation::IsTracked(*other));
    EXPECT_NEAR(Drawn(*other).x, 0.0f, 1e-6f);
}

}  // namespace

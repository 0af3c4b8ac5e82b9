#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/effects/Burst.h"
#include "platform/effects/ImpactBurst.h"
#include "platform/effects/Trail.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/Interpolate.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderInterpolation.h"
#include "platform/scene/Node.h"
#include "platform/ui/LineRenderer.h"
#ifdef TW_COUNT_ALLOCATIONS
#include "support/alloc/AllocationCounter.h"
#endif

namespace tw::test {
namespace {

// The physics world at the game's scale with a floor, on the virtual clock (one 20 ms step a frame).
class Effects : public PhysicsTest {
public:
    Effects() {
        RenderInterpolation::Reset();
        Box({0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 0.2f}, "Floor");
    }
    ~Effects() override { RenderInterpolation::Reset(); }

    Burst* MakeBurst(Node* parent, int count = 8) {
        Node* n = parent ? parent->CreateChild("Sparks") : scene->CreateRoot("Sparks");
        auto* b = n->AddComponent<Burst>();
        b->Mesh = MeshDef{};
        b->Count = count;
        b->Lifetime = 0.3f;
        b->LifetimeSpread = 0.0f;
        b->Speed = 0.5f;
        return b;
    }
    // Pieces drawn now, found as the renderers do: the live renderer list.
    static int DrawnPieces() {
        return static_cast<int>(
            std::count_if(MeshRenderer::Live().begin(), MeshRenderer::Live().end(),
                          [](const MeshRenderer* r) { return r->GetNode()->Name == "Piece"; }));
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kStep))); }
};

// A ball let fall onto the floor sparks only when it lands fast enough, and the speed it is judged by
// is the one it came in with, not what is left after the bounce.
TEST_F(Effects, ImpactBurstFiresOnAHardHitAndNotOnASoftOne) {
    struct Case {
        float height;  // metres above the floor
        bool sparks;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.06f, true}, Case{0.01f, false}, Case{0.002f, false}}) {
        SCOPED_TRACE(c.height);
        RigidBody* ball = Ball({0.0f, kBallRadius + c.height, 0.0f});
        ball->GetComponent<SphereCollider>()->Bounciness = 0.2f;
        auto* impact = ball->GetNode()->AddComponent<ImpactBurst>();
        impact->MinImpactSpeed = 0.8f;  // a fall of about 3.3 cm
        impact->Burst = MakeBurst(ball->GetNode());
        Seconds(0.4f);
        EXPECT_EQ(impact->Impacts() > 0, c.sparks);
        if (c.sparks) EXPECT_NEAR(impact->LastImpactSpeed(), std::sqrt(2.0f * 9.81f * c.height), 0.25f);
        world.DestroyImmediate(ball->GetNode());
        Step();
    }
}

// Listening for hits must not move the ball by a hair: the replays depend on it.
TEST_F(Effects, ImpactBurstLeavesThePhysicsAlone) {
    auto run = [&](bool withEffect) {
        RigidBody* ball = Ball({-0.1f, 0.1f, 0.0f});
        ball->GetComponent<SphereCollider>()->Bounciness = 0.5f;
        ball->SetVelocity({0.7f, 0.0f, 0.0f});
        if (withEffect) {
            auto* impact = ball->GetNode()->AddComponent<ImpactBurst>();
            impact->MinImpactSpeed = 0.1f;
            impact->Burst = MakeBurst(ball->GetNode());
        }
        std::vector<glm::vec3> path;
        for (int i = 0; i < 60; ++i) {
            Step();
            path.push_back(ball->GetNode()->Position());
        }
        if (withEffect) EXPECT_GT(ball->GetNode()->GetComponent<ImpactBurst>()->Impacts(), 0);
        world.DestroyImmediate(ball->GetNode());
        Step();
        return path;
    };
    const std::vector<glm::vec3> plain = run(false);
    EXPECT_EQ(run(true), plain);
}

// Every piece lives its lifetime and is then hidden; a repeating burst comes back; a destroyed burst
// takes its pieces with it.
TEST_F(Effects, BurstPiecesLiveTheirTimeAndAreCleanedUp) {
    Node* level = scene->CreateRoot("Level");
    Burst* burst = MakeBurst(level, 6);
    burst->Gravity = 2.0f;
    Step();
    const glm::vec3 from = burst->GetNode()->Position();
    burst->Play();
    EXPECT_EQ(burst->LivePieces(), 6);
    Seconds(0.28f);
    EXPECT_EQ(burst->LivePieces(), 6);
    EXPECT_EQ(DrawnPieces(), 6);
    // They flew apart from the node and are shrinking towards the end of their life.
    Node* holder = level->Find("Sparks pieces");
    ASSERT_NE(holder, nullptr);
    for (size_t i = 0; i < holder->ChildCount(); ++i) {
        const Node* piece = holder->Child(i);
        EXPECT_GT(glm::distance(piece->Position(), from), 0.02f);
        EXPECT_LT(piece->LocalScale().x, burst->Size * 0.2f);
    }
    Seconds(0.04f);
    EXPECT_EQ(burst->LivePieces(), 0);
    EXPECT_EQ(DrawnPieces(), 0);

    burst->RepeatEvery = 0.5f;
    Seconds(0.5f);
    EXPECT_EQ(burst->TimesPlayed(), 2);
    EXPECT_EQ(DrawnPieces(), 6);
    burst->GetNode()->SetActive(false);
    EXPECT_EQ(DrawnPieces(), 0) << "a hidden burst hides its pieces";
    world.Destroy(burst->GetNode());
    Step();
    EXPECT_EQ(level->Find("Sparks pieces"), nullptr);
}

// Pieces sent in the node's own frame move with it (a glint on a moving coin); in the world they stay
// where they were sent (sparks left behind by the ball).
TEST_F(Effects, BurstFollowsItsNodeOnlyOutOfWorldSpace) {
    for (const bool worldSpace : {true, false}) {
        SCOPED_TRACE(worldSpace);
        Node* mover = scene->CreateRoot("Mover");
        Burst* burst = MakeBurst(mover, 1);
        burst->Speed = 0.0f;
        burst->WorldSpace = worldSpace;
        Step();
        burst->Play();
        mover->SetPosition({0.2f, 0.0f, 0.0f});
        Step();
        const Node* piece = mover->Find("Sparks pieces")->Child(0);
        EXPECT_NEAR(piece->Position().x, worldSpace ? 0.0f : 0.2f, 1e-5f);
        world.DestroyImmediate(mover);
    }
}

// The streak shows at speed with its head on the ball as drawn, is gone when the ball is slow, and
// starts again after a jump.
TEST_F(Effects, TrailShowsSpeedAndBreaksAtAJump) {
    RigidBody* ball = Ball({-0.3f, kBallRadius, 0.0f});
    ball->UseGravity = false;
    ball->GetNode()->AddComponent<Interpolate>();
    Node* streak = ball->GetNode()->CreateChild("Trail");
    auto* line = streak->AddComponent<LineRenderer>();
    line->StartColor = {1, 1, 1, 0.8f};
    auto* trail = streak->AddComponent<Trail>();
    trail->MinSpeed = 0.3f;
    trail->FullSpeed = 1.0f;
    ball->SetVelocity({1.5f, 0.0f, 0.0f});
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(trail->Visibility(), 1.0f);
    EXPECT_TRUE(line->Enabled());
    EXPECT_FLOAT_EQ(line->StartColor.a, 0.8f);
    ASSERT_GE(line->PositionCount(), 3);
    // Frames as long as a step end right on one: the renderer draws the body at its pose before that
    // step, and so the head sits there too.
    EXPECT_NEAR(line->GetPosition(0).x, ball->GetNode()->Position().x - 1.5f * kStep, 1e-4f);
    EXPECT_LT(line->GetPosition(line->PositionCount() - 1).x, line->GetPosition(0).x - 0.15f);

    ball->SetVelocity({0.1f, 0.0f, 0.0f});
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(trail->Visibility(), 0.0f);
    EXPECT_FALSE(line->Enabled());

    ball->SetVelocity({1.5f, 0.0f, 0.0f});
    Seconds(0.2f);
    ball->GetNode()->SetPosition({-0.3f, 0.2f, 0.0f});
    Step();
    EXPECT_EQ(trail->SampleCount(), 1);
    EXPECT_FALSE(line->Enabled()) << "no line across the jump";
}

#ifdef TW_COUNT_ALLOCATIONS
// Bursts that fire, fly and end, and a trail that comes and goes, cost no heap in steady frames.
TEST_F(Effects, SteadyFramesAllocateNothing) {
    RigidBody* ball = Ball({0.0f, 0.1f, 0.0f});
    ball->SleepThreshold = 0.0f;
    ball->GetComponent<SphereCollider>()->Bounciness = 0.9f;
    ball->GetNode()->AddComponent<Interpolate>();
    auto* impact = ball->GetNode()->AddComponent<ImpactBurst>();
    impact->MinImpactSpeed = 0.2f;
    impact->Burst = MakeBurst(ball->GetNode(), 16);
    Node* streak = ball->GetNode()->CreateChild("Trail");
    streak->AddComponent<LineRenderer>();
    streak->AddComponent<Trail>();
    Burst* glint = MakeBurst(nullptr, 4);
    glint->RepeatEvery = 0.35f;
    auto script = [&](int i) {
        if (i % 40 == 0) ball->SetVelocity({i % 80 == 0 ? 1.0f : -1.0f, 1.0f, 0.0f});
        Step();
    };
    for (int i = 0; i < 200; ++i)
        script(i);
    const int before = impact->Impacts() + glint->TimesPlayed();
    AllocationScope allocations;
    for (int i = 200; i < 400; ++i)
        script(i);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_GT(impact->Impacts() + glint->TimesPlayed(), before + 4);
}
#endif

}  // namespace
}  // namespace tw::test

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"
#include "platform/scene/Node.h"

namespace tw::test {
namespace {

using BodyMotion = PhysicsTest;

TEST_F(BodyMotion, ImpulseLaunchLandsWhereBallisticsSay) {
    Box({0.5f, -0.05f, 0.0f}, {2.0f, 0.1f, 0.2f}, "Floor");
    const float h = 0.2f;
    RigidBody* ball = Ball({0.0f, h, 0.0f});
    ball->CollisionMode = CollisionDetection::ContinuousDynamic;
    Step();  // joins the world
    ball->GetNode()->SetPosition({0.0f, h, 0.0f});
    ball->SetVelocity({});
    const glm::vec3 impulse = glm::vec3(0.03f, 0.03f, 0.0f);  // N·s
    ball->AddForce(impulse, ForceMode::Impulse);
    const glm::vec3 v0 = impulse / kBallMass;  // 1.5 m/s each way
    EXPECT_NEAR(glm::length(ball->Velocity() - v0), 0.0f, 1e-5f) << "an impulse changes velocity at once";

    // Flight: x is exact, y follows the step integration (v += g·dt, then p += v·dt).
    const float g = 9.81f;
    int n = 0;
    Node* node = ball->GetNode();
    while (node->Position().y > kBallRadius + 0.01f && n < 200) {
        Step();
        ++n;
        const float t = n * kStep;
        const float yDiscrete = h + v0.y * t - g * kStep * kStep * n * (n + 1) / 2.0f;
        if (node->Position().y > kBallRadius + 0.02f) {
            ASSERT_NEAR(node->Position().x, v0.x * t, 1e-4f) << "step " << n;
            ASSERT_NEAR(node->Position().y, yDiscrete, 1e-4f) << "step " << n;
        }
    }
    while (ball->Velocity().y < -0.01f && n < 400) {  // until the floor stops the fall
        Step();
        ++n;
    }
    // Closed form: h + vy·t − g·t²/2 = r. The integration lands earlier by at most a step or two.
    const float tLand = (v0.y + std::sqrt(v0.y * v0.y + 2 * g * (h - kBallRadius))) / g;
    const float xLand = v0.x * tLand;
    EXPECT_NEAR(node->Position().x, xLand, 2.0f * v0.x * kStep);
    EXPECT_NEAR(node->Position().y, kBallRadius, 0.002f);
}

TEST_F(BodyMotion, ABodyEnabledLaterTakesTheCollidersBelowItAndNoOthers) {
    // Static colliders first: one under the crate (two levels down), one beside it, one on a root of
    // its own. Then the crate gets its body: only the colliders below it join, and they fall with it.
    Node* crate = scene->CreateRoot("Crate");
    crate->SetPosition({0.0f, 0.5f, 0.0f});
    Node* lid = crate->CreateChild("Frame")->CreateChild("Lid");
    auto* lidBox = lid->AddComponent<BoxCollider>();
    lidBox->Size = glm::vec3(0.1f);
    auto* side = crate->AddComponent<BoxCollider>();
    side->Size = glm::vec3(0.05f);
    BoxCollider* shelf = Box({0.5f, 0.5f, 0.0f}, glm::vec3(0.1f), "Shelf");
    Step();
    ASSERT_EQ(lidBox->AttachedRigidBody(), nullptr);

    auto* body = crate->AddComponent<RigidBody>();
    Step(25);
    EXPECT_EQ(lidBox->AttachedRigidBody(), body);
    EXPECT_EQ(side->AttachedRigidBody(), body);
    EXPECT_EQ(shelf->AttachedRigidBody(), nullptr);
    EXPECT_LT(lid->Position().y, 0.45f) << "the lid falls with the crate";
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0.5f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.0f, hit));
    EXPECT_EQ(hit.Hit, shelf);
    EXPECT_NEAR(hit.Point.y, 0.55f, 1e-3f) << "the shelf stays";
}

TEST_F(BodyMotion, ABodyRemovedHandsTheCollidersBelowItToTheBodyAboveAndTouchesNoOthers) {
    // A cart with a body; on it a crate with a body of its own, and the crate's lid two levels down; a
    // wagon beside it, with its own body and box. The crate's body goes: the lid joins the cart, the
    // crate's own box too, and the wagon's box stays the wagon's.
    Node* cart = scene->CreateRoot("Cart");
    cart->SetPosition({0.0f, 0.5f, 0.0f});
    auto* cartBody = cart->AddComponent<RigidBody>();
    cart->AddComponent<BoxCollider>()->Size = glm::vec3(0.2f, 0.02f, 0.2f);
    Node* crate = cart->CreateChild("Crate");
    auto* crateBody = crate->AddComponent<RigidBody>();
    auto* crateBox = crate->AddComponent<BoxCollider>();
    crateBox->Size = glm::vec3(0.05f);
    auto* lidBox = crate->CreateChild("Frame")->CreateChild("Lid")->AddComponent<BoxCollider>();
    lidBox->Size = glm::vec3(0.05f, 0.01f, 0.05f);
    Node* wagon = scene->CreateRoot("Wagon");
    wagon->SetPosition({1.0f, 0.5f, 0.0f});
    auto* wagonBody = wagon->AddComponent<RigidBody>();
    auto* wagonBox = wagon->AddComponent<BoxCollider>();
    wagonBox->Size = glm::vec3(0.1f);
    Step();
    ASSERT_EQ(lidBox->AttachedRigidBody(), crateBody);
    ASSERT_EQ(wagonBox->AttachedRigidBody(), wagonBody);

    crateBody->SetEnabled(false);
    Step();
    EXPECT_EQ(lidBox->AttachedRigidBody(), cartBody);
    EXPECT_EQ(crateBox->AttachedRigidBody(), cartBody);
    EXPECT_EQ(wagonBox->AttachedRigidBody(), wagonBody);
    Step(10);
    EXPECT_LT(lidBox->GetNode()->Position().y, 0.49f) << "the lid falls with the cart";
    EXPECT_LT(wagon->Position().y, 0.49f) << "the wagon still falls as a body";
}

TEST_F(BodyMotion, AScenesBodiesJoinTheWorldOnlyOnceTheWholeSceneIsAwake) {
    // A ball above a floor, the ball's components first: woken one a frame, the ball would fall for two
    // frames with no floor yet. Held until the floor is awake, it moves as in a scene attached at once.
    auto level = [] {
        auto s = std::make_unique<Scene>("level", 4);
        Node* ball = s->CreateRoot("Ball");
        ball->SetPosition({0.0f, 0.05f, 0.0f});
        ball->AddComponent<RigidBody>()->Mass = kBallMass;
        ball->AddComponent<SphereCollider>()->Radius = kBallRadius;
        Node* floor = s->CreateRoot("Floor");
        floor->SetPosition({0.0f, -0.05f, 0.0f});
        floor->AddComponent<BoxCollider>()->Size = {1.0f, 0.1f, 1.0f};
        return s;
    };
    constexpr int kFrames = 20;
    std::vector<float> atOnce;
    {
        World other;
        other.Time().SetFixedDeltaTime(kStep);
        other.Time().SetFixedFrameTime(kStep);
        PhysicsWorld otherPhysics(other, {});
        Node* ball = other.AttachScene(level()).Root(0);
        for (int f = 0; f < kFrames; ++f) {
            other.Frame(0.0);
            atOnce.push_back(ball->Position().y);
        }
    }

    world.SetWakeBudget({std::numeric_limits<double>::infinity(), 1});
    Scene& gradual = world.AttachSceneGradually(level());
    Node* ball = gradual.Root(0);
    std::vector<float> heights;
    for (int f = 0; f < kFrames + 2; ++f) {
        Step();
        heights.push_back(ball->Position().y);
        if (f < 2) {
            EXPECT_FALSE(gradual.IsAwake());
            EXPECT_EQ(ball->Position().y, 0.05f) << "frame " << f << ": held";
        }
    }
    ASSERT_TRUE(gradual.IsAwake());
    EXPECT_EQ(std::vector<float>(heights.begin() + 2, heights.end()), atOnce);
    EXPECT_LT(atOnce.front(), 0.05f) << "it does fall, from the frame the scene is awake";
}

TEST_F(BodyMotion, SmallBallComesToRestOnTheFloorNotAboveIt) {
    Box({0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 1.0f}, "Floor");
    RigidBody* ball = Ball({0.0f, 0.05f, 0.0f});
    Step(100);
    EXPECT_NEAR(ball->GetNode()->Position().y, kBallRadius, 0.0005f);
    EXPECT_LT(glm::length(ball->Velocity()), 0.01f);
}

TEST_F(BodyMotion, KinematicSliderPushesTheBallInsteadOfPassingThrough) {
    Box({0.0f, -0.05f, 0.0f}, {2.0f, 0.1f, 1.0f}, "Floor");
    RigidBody* ball = Ball({0.1f, kBallRadius, 0.0f});
    Node* sliderNode = scene->CreateRoot("Slider");
    sliderNode->SetPosition({0.0f, 0.02f, 0.0f});
    auto* slider = sliderNode->AddComponent<RigidBody>();
    slider->IsKinematic = true;
    sliderNode->AddComponent<BoxCollider>()->Size = {0.02f, 0.04f, 0.1f};
    Step(10);

    const float speed = 0.2f;  // m/s
    for (int i = 1; i <= 50; ++i) {
        slider->MovePosition({speed * kStep * i, 0.02f, 0.0f});
        Step();
        const float front = sliderNode->Position().x + 0.01f;
        ASSERT_NEAR(sliderNode->Position().x, speed * kStep * i, 1e-5f) << "the slider follows its moves";
        ASSERT_GT(ball->GetNode()->Position().x, front + kBallRadius - 0.002f) << "step " << i;
    }
    EXPECT_GT(ball->GetNode()->Position().x, 0.2f);
    EXPECT_GT(ball->Velocity().x, 0.1f);
}

TEST_F(BodyMotion, ForceModesChangeVelocityByTheirDefinitions) {
    struct Case {
        ForceMode mode;
        glm::vec3 applied;
        float expectedDv;  // after one step, along x
    };
    const float m = kBallMass;
    const Case cases[] = {
        {ForceMode::Impulse, {0.01f, 0, 0}, 0.01f / m},
        {ForceMode::VelocityChange, {0.5f, 0, 0}, 0.5f},
        {ForceMode::Force, {0.1f, 0, 0}, 0.1f / m * kStep},
        {ForceMode::Acceleration, {3.0f, 0, 0}, 3.0f * kStep},
    };
    float y = 0.0f;
    for (const Case& c : cases) {
        RigidBody* ball = Ball({0.0f, y += 0.1f, 0.0f});
        ball->UseGravity = false;
        Step();
        ball->AddForce(c.applied, c.mode);
        Step();
        EXPECT_NEAR(ball->Velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
        // Forces act for one step only.
        Step();
        EXPECT_NEAR(ball->Velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(BodyMotion, MovingTheNodeTeleportsADynamicBodyKeepingItsVelocity) {
    RigidBody* ball = Ball({0.0f, 1.0f, 0.0f});
    ball->UseGravity = false;
    Step();
    ball->SetVelocity({0.1f, 0.0f, 0.0f});
    ball->GetNode()->SetPosition({0.5f, 0.3f, 0.0f});
    Step();
    EXPECT_NEAR(ball->GetNode()->Position().x, 0.5f + 0.1f * kStep, 1e-6f);
    EXPECT_NEAR(ball->GetNode()->Position().y, 0.3f, 1e-6f);
    EXPECT_NEAR(ball->Velocity().x, 0.1f, 1e-6f);
}

TEST_F(BodyMotion, HingeMotorTurnsAtItsTargetVelocity) {
    Node* n = scene->CreateRoot("Wheel");
    n->SetPosition({0.0f, 0.5f, 0.0f});
    auto* rb = n->AddComponent<RigidBody>();
    rb->Mass = 0.05f;
    rb->UseGravity = false;
    n->AddComponent<BoxCollider>()->Size = {0.1f, 0.01f, 0.01f};
    auto* hinge = n->AddComponent<HingeJoint>();
    hinge->Axis = {0.0f, 0.0f, 1.0f};
    hinge->UseMotor = true;
    hinge->MotorTargetVelocity = 90.0f;
    hinge->MotorForce = 1.0f;
    Step(50);  // one second
    EXPECT_NEAR(hinge->Velocity(), 90.0f, 1.0f);
    EXPECT_NEAR(std::abs(hinge->Angle()), 90.0f, 5.0f);
    // The hinge holds the pivot in place.
    EXPECT_NEAR(glm::length(n->Position() - glm::vec3(0.0f, 0.5f, 0.0f)), 0.0f, 1e-3f);

    hinge->SetLimits(true, -10.0f, 10.0f);
    Step(50);
    EXPECT_LE(std::abs(hinge->Angle()), 11.0f);
}

// Same scene, same script: the same bits in every step.
std::vector<glm::vec3> ScriptedRun() {
    struct Run : PhysicsTest {
        void TestBody() override {}
    } run;
    run.Box({0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 0.2f}, "Floor");
    for (int i = 0; i < 6; ++i)
        run.Box({-0.2f + 0.08f * i, 0.1f + 0.013f * (i % 3), 0.0f}, {0.01f, 0.01f, 0.2f}, "Peg");
    Node* moverNode = run.scene->CreateRoot("Mover");
    auto* mover = moverNode->AddComponent<RigidBody>();
    mover->IsKinematic = true;
    moverNode->AddComponent<BoxCollider>()->Size = {0.05f, 0.01f, 0.2f};
    RigidBody* ball = run.Ball({-0.19f, 0.3f, 0.0f});
    ball->CollisionMode = CollisionDetection::ContinuousDynamic;
    std::vector<glm::vec3> trace;
    for (int i = 0; i < 300; ++i) {
        mover->MovePosition({0.2f * std::sin(i * 0.05f), 0.03f, 0.0f});
        if (i == 40) ball->AddForce({0.004f, 0.002f, 0.0f}, ForceMode::Impulse);
        run.Step();
        trace.push_back(ball->GetNode()->Position());
    }
    return trace;
}

TEST(PhysicsDeterminism, SameScriptedRunGivesIdenticalPositionsEveryStep) {
    const std::vector<glm::vec3> first = ScriptedRun();
    const std::vector<glm::vec3> second = ScriptedRun();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(std::memcmp(&first[i], &second[i], sizeof(glm::vec3)), 0) << "step " << i;
    // The run does something: the ball travelled.
    EXPECT_GT(glm::length(first.back() - first.front()), 0.05f);
}

}  // namespace
}  // namespace tw::test

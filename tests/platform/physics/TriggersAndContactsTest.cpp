/*
 * Runs small scenes in fixed steps and checks trigger and collision events, switching colliders
 * off and on, resting heights on the collider shapes, and raycasts. Each test places nodes through
 * the PhysicsTest helpers, subscribes before the steps that should raise events, then steps and
 * compares logs or positions. Gravity is turned off where a ball has to stay at a trigger's
 * height. Expected heights follow from the geometry: a resting ball's centre lies one ball radius
 * above the surface.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scene/Node.h"

namespace tw::test {
namespace {

// Records what a collider hears, in order.
struct Recorder {
    std::vector<std::string> log;
    // The handlers capture this and append to one log, so the order across event kinds is kept,
    // and the recorder must not move once it listens.
    void Listen(Collider& c) {
        c.TriggerEntered.Subscribe(
            this, [this](Collider& other) { log.push_back("enter " + other.GetNode()->Name); });
        c.TriggerExited.Subscribe(
            this, [this](Collider& other) { log.push_back("exit " + other.GetNode()->Name); });
        c.CollisionEntered.Subscribe(this, [this](const Collision& hit) {
            log.push_back("hit " + hit.Other->GetNode()->Name + " " + hit.OtherTag());
        });
    }
};

using TriggersAndContacts = PhysicsTest;

TEST_F(TriggersAndContacts, BallPassingThroughATriggerReportsEnterAndExitOnceEach) {
    // The zone spans x from 0.075 to 0.125, so a ball of radius 0.0075 touches it with its centre
    // between 0.0675 and 0.1325.
    BoxCollider* zone = Box({0.1f, 0.0f, 0.0f}, {0.05f, 0.05f, 0.05f}, "Zone");
    zone->IsTrigger = true;
    Recorder rec;
    rec.Listen(*zone);
    RigidBody* ball = Ball({0.0f, 0.0f, 0.0f});
    ball->UseGravity = false;
    Step();
    // At 0.5 m/s the ball covers 1 cm a step, so several steps fall inside the zone and it cannot
    // be skipped.
    ball->SetVelocity({0.5f, 0.0f, 0.0f});
    Step(30);  // 0.3 m: in and out again
    EXPECT_EQ(rec.log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_GT(ball->GetNode()->Position().x, 0.14f) << "a trigger does not stop the ball";
}

TEST_F(TriggersAndContacts, SwitchingAColliderOffInsideATriggerReportsTheExit) {
    BoxCollider* zone = Box({0.0f, 0.0f, 0.0f}, {0.05f, 0.05f, 0.05f}, "Zone");
    zone->IsTrigger = true;
    Recorder rec;
    rec.Listen(*zone);
    RigidBody* ball = Ball({0.0f, 0.0f, 0.0f});
    ball->UseGravity = false;
    Step(2);
    ASSERT_EQ(rec.log, (std::vector<std::string>{"enter Ball"}));
    ball->GetNode()->SetActive(false);
    // Checked before any further step: the exit is raised within SetActive itself, not by the next
    // simulation step.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    Step(2);
    // The step after the switch must not report the same exit a second time.
    EXPECT_EQ(rec.log.size(), 2u);
    ball->GetNode()->SetActive(true);
    Step(2);
    // Coming back inside the zone counts as a new entry, even though the ball never moved.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"enter Ball", "exit Ball", "enter Ball"}));
}

TEST_F(TriggersAndContacts, CollisionBeginCarriesTheOtherColliderAndItsTagOnce) {
    BoxCollider* floor = Box({0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 1.0f}, "Floor");
    floor->GetNode()->Tag = "Ramp";
    RigidBody* ball = Ball({0.0f, 0.03f, 0.0f});
    std::vector<Collision> hits;
    // Each Collision is copied into the vector so that it can be examined after the steps have
    // finished.
    ball->CollisionEntered.Subscribe(this, [&](const Collision& c) { hits.push_back(c); });
    Step(60);  // falls, bounces a little, settles
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].Other, floor);
    // The floor has a collider but no RigidBody, so the body is null while the collider and its
    // tag are still given.
    EXPECT_EQ(hits[0].OtherBody, nullptr);
    EXPECT_EQ(hits[0].OtherTag(), "Ramp");
    EXPECT_GT(hits[0].Normal.y, 0.9f) << "the normal points from the floor towards the ball";
    EXPECT_LT(hits[0].RelativeVelocity.y, 0.5f);
    EXPECT_EQ(hits.size(), 1u) << "a resting contact begins once";
}

TEST_F(TriggersAndContacts, SwitchedOffColliderLetsTheBallThrough) {
    BoxCollider* floor = Box({0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 1.0f}, "Floor");
    floor->SetColliderEnabled(false);
    RigidBody* ball = Ball({0.0f, 0.05f, 0.0f});
    // 30 steps are 0.6 s, enough for a free fall of well over a metre, so the ball ends far below
    // the floor.
    Step(30);
    EXPECT_LT(ball->GetNode()->Position().y, -0.2f);
    floor->SetColliderEnabled(true);
    ball->GetNode()->SetPosition({0.0f, 0.05f, 0.0f});
    // After that fall the ball moves at nearly 6 m/s, about 0.12 m a step, which is more than the
    // floor's 0.1 m thickness; it has to start again from rest.
    ball->SetVelocity({});
    Step(60);
    EXPECT_NEAR(ball->GetNode()->Position().y, kBallRadius, 0.001f);
}

TEST_F(TriggersAndContacts, EveryShapeStopsAFallingBall) {
    struct Case {
        const char* name;
        std::function<void(Node&)> add;
        float top;  // height of the shape's top above its node
    };
    const std::vector<Case> cases = {
        {"box",
         [](Node& n) {
             n.AddComponent<BoxCollider>()->Size = {0.1f, 0.02f, 0.1f};
         },
         0.01f},
        {"sphere", [](Node& n) { n.AddComponent<SphereCollider>()->Radius = 0.05f; }, 0.05f},
        {"capsule",
         [](Node& n) {
             auto* c = n.AddComponent<CapsuleCollider>();
             // The capsule lies on its side, so its top is one radius, 0.01, above the node;
             // standing upright it would reach much higher.
             c->Radius = 0.01f, c->Height = 0.1f, c->Direction = 0;
         },
         0.01f},
        {"cylinder",
         [](Node& n) {
             auto* c = n.AddComponent<CylinderCollider>();
             c->Radius = 0.05f, c->Height = 0.02f;
         },
         0.01f},
        {"convex",
         [](Node& n) {
             // The top face is a triangle with a corner at (0, 0.01, 0), right under the ball, so
             // the landing tests a corner and not the middle of a face.
             n.AddComponent<ConvexCollider>()->Points = {{-0.05f, -0.01f, -0.05f}, {0.05f, -0.01f, -0.05f},
                                                         {0.0f, -0.01f, 0.05f},    {0.0f, 0.01f, 0.0f},
                                                         {0.05f, 0.01f, 0.05f},    {-0.05f, 0.01f, 0.05f}};
         },
         0.01f},
        {"mesh",
         [](Node& n) {
             auto* m = n.AddComponent<MeshCollider>();
             m->Vertices = {{-0.1f, 0, -0.1f}, {0.1f, 0, -0.1f}, {0.1f, 0, 0.1f}, {-0.1f, 0, 0.1f}};
             // Both triangles run counter-clockwise seen from above, so their normals point up
             // towards the ball.
             m->Triangles = {0, 2, 1, 0, 3, 2};
         },
         0.0f},
    };
    float x = 0.0f;
    std::vector<std::pair<RigidBody*, float>> balls;
    for (const Case& c : cases) {
        Node* n = scene->CreateRoot(c.name);
        n->SetPosition({x, 0.0f, 0.0f});
        c.add(*n);
        RigidBody* ball = Ball({x, 0.08f, 0.0f});
        // The mesh has no thickness at all, so a ball checked only at the end of each step could
        // already be past it.
        ball->CollisionMode = CollisionDetection::ContinuousDynamic;  // it falls 2 cm a step at impact
        balls.push_back({ball, c.top});
        // Half a metre between nodes keeps the shapes, at most 0.2 wide, and their balls apart, so
        // one run of steps serves all cases.
        x += 0.5f;
    }
    Step(40);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(balls[i].first->GetNode()->Position().y, balls[i].second + kBallRadius, 0.0015f)
            << cases[i].name;
}

TEST_F(TriggersAndContacts, RaycastSeesTheNearestColliderOnTheMaskedLayers) {
    BoxCollider* nearBox = Box({0.0f, 0.0f, 1.0f}, {0.1f, 0.1f, 0.1f}, "Near");
    Box({0.0f, 0.0f, 2.0f}, {0.1f, 0.1f, 0.1f}, "Far");
    nearBox->GetNode()->SetLayer(3);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.Hit, nearBox);
    // The near box is centred at z = 1 with a half size of 0.05, so its front face is at 0.95.
    EXPECT_NEAR(hit.Distance, 0.95f, 1e-4f);
    EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-4f);
    // The mask has every bit set but bit 3, which hides the near box and lets the ray reach the
    // one behind it.
    ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit, ~(1u << 3)));
    EXPECT_EQ(hit.Hit->GetNode()->Name, "Far");
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, 0.5f, hit)) << "beyond the distance";
    EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 1, 0}, 10.0f, hit));
}

}  // namespace
}  // namespace tw::test

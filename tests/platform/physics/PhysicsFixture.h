#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace tw::test {

// A world at the game's scale, one fixed step of 20 ms per frame, on the virtual clock.
class PhysicsTest : public ::testing::Test {
public:
    static constexpr float kStep = 0.02f;
    static constexpr float kBallRadius = 0.0075f;  // a 1.5 cm ball
    static constexpr float kBallMass = 0.02f;

    explicit PhysicsTest(const PhysicsSettings& settings = {}) {
        world.Time().SetFixedDeltaTime(kStep);
        world.Time().SetFixedFrameTime(kStep);
        physics = std::make_unique<PhysicsWorld>(world, settings);
        scene = &world.CreateScene("physics test");
    }
    ~PhysicsTest() override { physics.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Frame(0.0);
    }

    RigidBody* Ball(const glm::vec3& at, const char* name = "Ball") {
        Node* n = scene->CreateRoot(name);
        n->SetPosition(at);
        auto* rb = n->AddComponent<RigidBody>();
        rb->Mass = kBallMass;
        rb->AngularDrag = 0.0f;
        n->AddComponent<SphereCollider>()->Radius = kBallRadius;
        return rb;
    }

    // A static box; `size` in metres.
    BoxCollider* Box(const glm::vec3& at, const glm::vec3& size, const char* name = "Box") {
        Node* n = scene->CreateRoot(name);
        n->SetPosition(at);
        auto* box = n->AddComponent<BoxCollider>();
        box->Size = size;  // shapes are built at the next physics sync
        return box;
    }

    World world;
    std::unique_ptr<PhysicsWorld> physics;
    Scene* scene = nullptr;
};

}  // namespace tw::test

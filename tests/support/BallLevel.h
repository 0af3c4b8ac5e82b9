#pragma once
#include <memory>
#include <string>
#include <vector>

#include "input/ButtonInputChecker.h"
#include "input/InputSource.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/Power.h"
#include "level/SceneCore.h"
#include "level/TapManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

namespace tw::test::ball {

// A level scene played solo on the engine's virtual clock (one 20 ms fixed step per frame), with real
// physics at the game's scale: the hub, its power and tap manager, a whole-screen finger, the ball
// controller and a 1.5 cm, 20 g ball. Add nodes under `objects` (or `scene` roots) before Start(); the
// level then prepares and activates itself in its first frame.
struct BallLevel {
    static constexpr float kStep = 0.02f;
    static constexpr float kBallRadius = 0.0075f;
    static constexpr float kBallMass = 0.02f;

    BallLevel() {
        tw::Input::Reset();
        world.Time().SetFixedDeltaTime(kStep);
        world.Time().SetFixedFrameTime(kStep);
        world.AddSystem(&input);
        physics = std::make_unique<tw::PhysicsWorld>(world);
        building = std::make_unique<tw::Scene>("level", 3);
        tw::Node* root = building->CreateRoot("Level");
        hub = root->AddComponent<SceneCore>();
        objects = root->CreateChild("Objects");
        Wire(hub->SceneObjectsRoot, objects);
        power = objects->AddComponent<::Power>();
        Wire(hub->Power, power);
        objects->AddComponent<TapManager>();
        finger = building->CreateRoot("Finger")->AddComponent<ButtonInputChecker>();
        Wire(hub->Finger, finger);
        tw::Node* controller = objects->CreateChild("BallCore");
        ball = controller->AddComponent<BallCore>();
        Wire(hub->BallCore, ball);
        ballNode = objects->CreateChild("Ball");
        ballRb = ballNode->AddComponent<tw::RigidBody>();
        ballRb->Mass = kBallMass;
        ballRb->CollisionMode = tw::CollisionDetection::ContinuousDynamic;
        ballNode->AddComponent<tw::SphereCollider>()->Radius = kBallRadius;
        ballObj = ballNode->AddComponent<BallObj>();
        Wire(ball->BallObj, ballObj);
    }
    ~BallLevel() {
        if (scene) world.UnloadScene(*scene);
        physics.reset();
        tw::Input::Reset();
    }

    template <class T, class U>
    void Wire(tw::Ref<T>& ref, const U* target) {
        building->DeferBind(&ref, static_cast<const T*>(target));
    }
    // A static box under the objects (so that reactors on it are scene objects of the level).
    tw::Node* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false) {
        tw::Node* n = objects->CreateChild(name);
        n->SetPosition(at);
        auto* box = n->AddComponent<tw::BoxCollider>();
        box->Size = size;
        box->IsTrigger = trigger;
        return n;
    }
    void Start() {
        scene = &world.AttachScene(std::move(building));
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    void Seconds(float s) { Frame(static_cast<int>(s / kStep + 0.5f)); }
    // A tap (or release) of the whole-screen finger, delivered in the next frame.
    void Tap() {
        tw::Input::Press(tw::PointerSource::Touch, {10.0f, 10.0f});
        Frame();
    }
    void Release() {
        tw::Input::Release(tw::PointerSource::Touch, {10.0f, 10.0f});
        Frame();
    }
    // Puts the ball in play at rest at `at`.
    void PlaceBall(const glm::vec3& at) { ball->MoveRb(at); }

    tw::World world;
    tw::InputSystem input;
    std::unique_ptr<tw::PhysicsWorld> physics;
    std::unique_ptr<tw::Scene> building;
    tw::Scene* scene = nullptr;
    SceneCore* hub = nullptr;
    tw::Node* objects = nullptr;
    ::Power* power = nullptr;
    ButtonInputChecker* finger = nullptr;
    BallCore* ball = nullptr;
    tw::Node* ballNode = nullptr;
    tw::RigidBody* ballRb = nullptr;
    BallObj* ballObj = nullptr;
};

// A signal source of its own under the level's objects, for a contraption a test drives by hand.
inline InputSource* Signal(BallLevel& level, const char* name = "Signal") {
    return level.objects->CreateChild(name)->AddComponent<InputSource>();
}

// Counts raises of an event while it lives.
struct Counter {
    int count = 0;
    void Hit() { ++count; }
};

}  // namespace tw::test::ball

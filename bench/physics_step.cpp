// One fixed physics step of a level-sized scene: a ball, 200 static colliders, 20 kinematic movers and 10
// trigger zones, stepped by the engine (sync, one Bullet step, write-back, trigger and contact callbacks)
// and the same scene stepped by bare Bullet in the same run. Prints the engine's cost over bare Bullet
// and the heap allocations per step in steady state (goal: under 10 % and 0).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Goals.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletWorldSetup.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "support/alloc/AllocationCounter.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kStatics = 200, kMovers = 20, kZones = 10;

// Where things are, shared by both versions: pegs on a grid inside a walled box, movers sliding along
// rows, zones on a row.
glm::vec3 PegAt(int i) {
    return {-0.45f + 0.05f * static_cast<float>(i % 19), 0.05f + 0.045f * static_cast<float>(i / 19), 0.0f};
}
glm::vec3 MoverAt(int i, int step) {
    return {0.4f * std::sin(0.03f * static_cast<float>(step) + static_cast<float>(i)),
            0.06f + 0.025f * static_cast<float>(i), 0.05f};
}
glm::vec3 ZoneAt(int i) {
    return {-0.45f + 0.1f * static_cast<float>(i), 0.6f, 0.0f};
}

struct EngineScene {
    tw::World world;
    std::unique_ptr<tw::PhysicsWorld> physics;
    std::vector<tw::RigidBody*> movers;
    tw::RigidBody* ball = nullptr;
    int step = 0;
    int events = 0;

    EngineScene() {
        world.Time().SetFixedDeltaTime(kStep);
        physics = std::make_unique<tw::PhysicsWorld>(world);
        tw::Scene& s = world.CreateScene("bench");
        auto box = [&](const glm::vec3& at, const glm::vec3& size, bool trigger) {
            tw::Node* n = s.CreateRoot("Box");
            n->SetPosition(at);
            auto* c = n->AddComponent<tw::BoxCollider>();
            c->Size = size;
            c->IsTrigger = trigger;
            return c;
        };
        // The floor and three walls are statics too; the rest are pegs.
        box({0, -0.05f, 0}, {1.2f, 0.1f, 0.3f}, false);
        box({-0.55f, 0.4f, 0}, {0.1f, 1.0f, 0.3f}, false);
        box({0.55f, 0.4f, 0}, {0.1f, 1.0f, 0.3f}, false);
        box({0, 0.4f, -0.1f}, {1.2f, 1.0f, 0.02f}, false);
        for (int i = 4; i < kStatics; ++i)
            box(PegAt(i - 4), {0.01f, 0.01f, 0.1f}, false);
        for (int i = 0; i < kZones; ++i) {
            auto* z = box(ZoneAt(i), {0.05f, 0.05f, 0.1f}, true);
            z->TriggerEntered.Subscribe(this, [this](tw::Collider&) { ++events; });
            z->TriggerExited.Subscribe(this, [this](tw::Collider&) { ++events; });
        }
        for (int i = 0; i < kMovers; ++i) {
            tw::Node* n = s.CreateRoot("Mover");
            n->SetPosition(MoverAt(i, 0));
            auto* rb = n->AddComponent<tw::RigidBody>();
            rb->IsKinematic = true;
            n->AddComponent<tw::BoxCollider>()->Size = {0.04f, 0.008f, 0.05f};
            movers.push_back(rb);
        }
        tw::Node* b = s.CreateRoot("Ball");
        b->SetPosition({0.01f, 0.9f, 0.0f});
        ball = b->AddComponent<tw::RigidBody>();
        ball->Mass = 0.02f;
        ball->SleepThreshold = 0.0f;
        ball->CollisionMode = tw::CollisionDetection::ContinuousDynamic;
        b->AddComponent<tw::SphereCollider>()->Radius = 0.0075f;
        ball->CollisionEntered.Subscribe(this, [this](const tw::Collision&) { ++events; });
    }
    void Step() {
        ++step;
        for (int i = 0; i < kMovers; ++i)
            movers[static_cast<size_t>(i)]->MovePosition(MoverAt(i, step));
        physics->FixedStep(world, kStep);
    }
};

// The engine's scene built by hand in a bare Bullet world with the engine's own set-up: the same objects in
// the same order, with the same properties, filed on layer 0 as the engine files them.
struct BareScene {
    tw::PhysicsSettings settings;
    tw::BulletWorldSetup bullet{settings};
    btDiscreteDynamicsWorld& dynamics = bullet.dynamics;
    const int group = 1, mask = static_cast<int>(settings.CollisionMatrix[0]);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> movers;
    btRigidBody* ball = nullptr;
    int step = 0;

    static btTransform At(const glm::vec3& p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }
    btCollisionShape* Box(const glm::vec3& size) {
        const glm::vec3 half = size * 0.5f;
        auto s = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        s->setMargin(std::min({settings.CollisionMargin, half.x, half.y, half.z}));
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }
    void Static(const glm::vec3& at, const glm::vec3& size, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(Box(size));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setFriction(0.6f);  // the engine's collider default
        o->setWorldTransform(At(at));
        dynamics.addCollisionObject(o.get(), group, mask);
        o->setActivationState(ISLAND_SLEEPING);
        bullet.NoteKind(*o);
        objects.push_back(std::move(o));
    }
    // A body as the engine makes one: placed with no swept motion from the origin, the engine's default
    // drags, its gravity its own.
    btRigidBody* Body(const glm::vec3& at, btCollisionShape* shape, float mass, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        auto rb = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        rb->setWorldTransform(At(at));
        rb->setInterpolationWorldTransform(rb->getWorldTransform());
        if (kinematic)
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setDamping(0.0f, 1.0f - std::exp(-0.05f));
        rb->setGravity(btVector3(settings.Gravity.x, settings.Gravity.y, settings.Gravity.z));
        rb->setFriction(0.6f);
        rb->forceActivationState(DISABLE_DEACTIVATION);
        dynamics.addRigidBody(rb.get(), group, mask);
        bullet.NoteKind(*rb);
        objects.push_back(std::move(rb));
        return static_cast<btRigidBody*>(objects.back().get());
    }
    BareScene() {
        Static({0, -0.05f, 0}, {1.2f, 0.1f, 0.3f}, false);
        Static({-0.55f, 0.4f, 0}, {0.1f, 1.0f, 0.3f}, false);
        Static({0.55f, 0.4f, 0}, {0.1f, 1.0f, 0.3f}, false);
        Static({0, 0.4f, -0.1f}, {1.2f, 1.0f, 0.02f}, false);
        for (int i = 4; i < kStatics; ++i)
            Static(PegAt(i - 4), {0.01f, 0.01f, 0.1f}, false);
        for (int i = 0; i < kZones; ++i)
            Static(ZoneAt(i), {0.05f, 0.05f, 0.1f}, true);
        for (int i = 0; i < kMovers; ++i)
            movers.push_back(Body(MoverAt(i, 0), Box({0.04f, 0.008f, 0.05f}), 0.0f, true));
        shapes.push_back(std::make_unique<btSphereShape>(0.0075f));
        ball = Body({0.01f, 0.9f, 0.0f}, shapes.back().get(), 0.02f, false);
        // Swept from half the ball's radius a step, as the engine sets a continuous body.
        ball->setCcdMotionThreshold(0.0075f * 0.5f);
        ball->setCcdSweptSphereRadius(0.0075f * 0.8f);
    }
    ~BareScene() {
        for (auto& o : objects)
            dynamics.removeCollisionObject(o.get());
    }
    void Step() {
        ++step;
        for (int i = 0; i < kMovers; ++i) {
            btRigidBody* m = movers[static_cast<size_t>(i)];
            btTransform t = m->getWorldTransform();
            const glm::vec3 p = MoverAt(i, step);
            t.setOrigin(btVector3(p.x, p.y, p.z));
            m->setWorldTransform(t);
        }
        dynamics.stepSimulation(kStep, 0, kStep);
    }
};

template <class Scene>
void RunSteps(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 200; ++i)
        scene.Step();  // settle: pools and pair caches at their working size
    const uint64_t allocsBefore = tw::test::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    const uint64_t allocs = tw::test::AllocationCount() - allocsBefore;
    state.counters["allocs_per_step"] =
        static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(steps, 1));
}

void BM_EngineFixedStep(benchmark::State& state) {
    RunSteps<EngineScene>(state);
}
void BM_BareBulletStep(benchmark::State& state) {
    RunSteps<BareScene>(state);
}
BENCHMARK(BM_EngineFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The two scenes must be the same world for the ratio to mean anything: the ball's largest distance from
// its bare-Bullet twin over 3,000 steps, in millimetres.
double WorstBallGapMm() {
    EngineScene engine;
    BareScene bare;
    double worst = 0.0;
    int firstApart = 0;
    for (int i = 1; i <= 3000; ++i) {
        engine.Step();
        bare.Step();
        const btVector3& b = bare.ball->getWorldTransform().getOrigin();
        const glm::vec3 e = engine.ball->GetNode()->Position();
        if (firstApart == 0 && e != glm::vec3(b.x(), b.y(), b.z())) firstApart = i;
        worst = std::max(worst, static_cast<double>(glm::distance(e, glm::vec3(b.x(), b.y(), b.z()))));
    }
    const glm::vec3 end = engine.ball->GetNode()->Position();
    std::printf("after 3,000 steps the ball is at (%.3f, %.3f, %.3f) m; ", end.x, end.y, end.z);
    if (firstApart)
        std::printf("the two balls first stand apart after step %d\n", firstApart);
    else
        std::printf("the two balls stand at the same place after every step\n");
    return worst * 1000.0;
}

// The ratio from interleaved batches: on a shared machine the load drifts between the two benchmarks
// above, so both scenes are stepped in alternating batches and the fastest batch of each is compared.
double InterleavedRatio() {
    EngineScene engine;
    BareScene bare;
    for (int i = 0; i < 200; ++i) {
        engine.Step();
        bare.Step();
    }
    constexpr int kBatch = 500, kRounds = 40;
    double bestEngine = 1e30, bestBare = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i)
            engine.Step();
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i)
            bare.Step();
        auto t2 = std::chrono::steady_clock::now();
        bestEngine = std::min(bestEngine, std::chrono::duration<double>(t1 - t0).count());
        bestBare = std::min(bestBare, std::chrono::duration<double>(t2 - t1).count());
    }
    std::printf(
        "interleaved, fastest of %d batches of %d steps: engine %.2f us, bare Bullet %.2f us per step\n",
        kRounds, kBatch, bestEngine / kBatch * 1e6, bestBare / kBatch * 1e6);
    return bestEngine / bestBare;
}

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(
        argc, argv,
        {{"BM_EngineFixedStep", "physics step: heap allocations", 0, "allocs", "allocs_per_step"}}, [] {
            const double ratio = InterleavedRatio();
            std::printf("engine step / bare Bullet step: %.3f (engine's own cost %+.1f %%)\n", ratio,
                        (ratio - 1.0) * 100.0);
            tw::bench::PrintVerdict("physics step: engine / bare Bullet", 1.10, "ratio", ratio);
            tw::bench::PrintVerdict("physics: ball's distance from bare Bullet's, 3,000 steps", 1.0, "mm",
                                    WorstBallGapMm());
        });
}

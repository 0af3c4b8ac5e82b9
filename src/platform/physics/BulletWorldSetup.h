#pragma once
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "platform/physics/PhysicsSettings.h"

namespace tw {

// Bullet's world, except that the predictive contacts of fast bodies keep their list's storage from step
// to step: Bullet empties the list with clear(), which frees it, so every step with a swept body allocated.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

// Layer matrix first (the proxies' groups and masks); then pairs that can never do anything are dropped
// before the narrow phase: two static or kinematic objects meet only when one is a trigger and the other
// a body. It decides from a small table by broadphase proxy id instead of reading both objects, as it runs
// for every overlapping pair of every step.
struct PairFilter : btOverlapFilterCallback {
    enum KindBits : uint8_t { kDynamic = 1, kTrigger = 2, kBody = 4 };
    std::vector<uint8_t> kinds;  // by broadphase proxy id

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    // Files what the object is now; call after adding it to the world and whenever its kind changes.
    void NoteKind(const btCollisionObject& o);
};

// The Bullet objects of one physics world, set up for the game's small scale: the dedicated sphere-box
// test, one absolute contact-breaking threshold, the swept-test allowance, the pair filter, gravity and
// solver iterations from the settings. The engine's PhysicsWorld steps one; the physics benchmark steps a
// bare scene in another, so that both step the same world and the benchmark measures only the engine's own
// cost.
struct BulletWorldSetup {
    explicit BulletWorldSetup(const PhysicsSettings& settings);
    BulletWorldSetup(const BulletWorldSetup&) = delete;
    BulletWorldSetup& operator=(const BulletWorldSetup&) = delete;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    PairFilter filter;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    void NoteKind(const btCollisionObject& o) { filter.NoteKind(o); }
};

}  // namespace tw

#pragma once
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

// The Bullet objects of one physics world, set up for the game's small scale: the dedicated sphere-box
// test, one absolute contact-breaking threshold, the swept-test allowance, gravity and solver iterations
// from the settings. The engine's PhysicsWorld steps one; the physics benchmark steps a bare scene in
// another, so that both step the same world and the benchmark measures only the engine's own cost.
struct BulletWorldSetup {
    explicit BulletWorldSetup(const PhysicsSettings& settings);
    BulletWorldSetup(const BulletWorldSetup&) = delete;
    BulletWorldSetup& operator=(const BulletWorldSetup&) = delete;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace tw

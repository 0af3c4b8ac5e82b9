#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Object.h"
#include "platform/scene/WorldSystem.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace tw {

class Collider;
class HingeJoint;
class RigidBody;
class World;

// The Bullet world of one engine world, run at the FixedStep stage: per engine fixed step it brings Bullet
// up to date with the nodes (moved nodes, kinematic targets, colliders switched on or off, layer changes),
// takes exactly one Bullet step of the fixed step length, moves the nodes of dynamic bodies, then raises
// the trigger and collision callbacks of that step. Steps allocate nothing once the scene has settled.
// Same scene, same inputs: same results to the last bit.
//
// Create one per engine world, after the world (so that it is destroyed first) and before the scenes that
// hold colliders; components find it through Of(). Components that outlive it become inert.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world, const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of an engine world, or null when it has none.
    static PhysicsWorld* Of(const World* world);

    const PhysicsSettings& Settings() const { return settings_; }
    World& EngineWorld() const { return world_; }
    uint64_t StepCount() const { return steps_; }

    void FixedStep(World& world, float fixedDeltaTime) override;

    // Closest hit along the ray within maxDistance (metres) on the layers of `mask`; triggers count when
    // asked. Sees the nodes' current poses.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 LayerMask mask = kAllLayers, bool hitTriggers = true);

    // Brings Bullet up to date with the scene now (done before every step and every query).
    void Sync();

    // For benchmarks and diagnostics that compare with bare Bullet.
    btDiscreteDynamicsWorld& Bullet();

private:
    friend class Collider;
    friend class RigidBody;
    friend class HingeJoint;
    struct Impl;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);
    void MarkStructureDirty() { structureDirty_ = true; }
    void MarkAttachPending(RigidBody& b);
    void NoteMoved(Collider& c);

    void UpdateStructure();
    void AttachCollider(Collider& c);
    void DetachCollider(Collider& c);
    void RebuildBody(RigidBody& b);
    void RemoveBodyFromBullet(RigidBody& b);
    void AddBodyToBullet(RigidBody& b);
    void SyncTransforms();
    void WriteBackBodies();
    void CollectContacts();
    void DispatchEvents();
    void PurgePairsOf(Collider& c);
    void TearDownJointsOf(RigidBody& b);
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);

    World& world_;
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> subtreeColliders_;  // MarkAttachPending's, kept to reuse its storage
    std::vector<RigidBody*> bodies_;
    std::vector<HingeJoint*> joints_;
    uint64_t steps_ = 0;
    uint32_t nextSerial_ = 1;  // join order of colliders, for a stable callback order
    bool structureDirty_ = false;
};

}  // namespace tw

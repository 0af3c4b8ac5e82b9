#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/event/Event.h"
#include "platform/physics/Collision.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

class btCollisionObject;
class btCollisionShape;

namespace tw {

class PhysicsWorld;
class RigidBody;

// Base of every collider. A collider under a RigidBody (on its node or below it) becomes part of that
// body's shape; without one it is static. A trigger collider never pushes anything: it reports bodies
// entering and leaving it (TriggerEntered/TriggerExited, raised on both colliders after the step).
// Disabling the component (or its node) takes it out of the world; bodies inside a trigger then get
// their exit. Shapes are built from the authored sizes and the node's world scale when the collider
// joins the world; change sizes at run time by disabling and enabling it.
class Collider : public Component, private NodeWatcher {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger = false;
    glm::vec3 Center{0.0f};  // offset in the node's space, metres
    float Friction = 0.6f;
    float Bounciness = 0.0f;

    Event<Collider&> TriggerEntered;  // the other collider
    Event<Collider&> TriggerExited;
    Event<const Collision&> CollisionEntered;

    // The body this collider belongs to, or null when static (or out of the world).
    RigidBody* AttachedRigidBody() const { return body_; }
    bool InWorld() const { return world_ != nullptr; }
    // Switches the collider off and on (the same as disabling the component).
    void SetColliderEnabled(bool enabled) { SetEnabled(enabled); }
    // Makes it a trigger (or a solid) now, also while it is in the world.
    void SetIsTrigger(bool trigger);

    static void Reflect(TypeBuilder<Collider>& type);

protected:
    // The Bullet shape for these authored sizes at `scale` (the node's world scale); margin applied by the
    // caller. Null when the sizes are unusable (the collider then stays out of the world).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, float margin) const = 0;
    // Triangle meshes cannot move with a dynamic body.
    virtual bool StaticOnly() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    // A collider with an object of its own watches its node, so that the step syncs only what moved.
    void NodeChanged(Node& node) override;

    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object: static colliders and triggers
    int childIndex_ = -1;                        // index in the body's compound shape
    uint64_t syncedVersion_ = 0;                 // node transform version last pushed to Bullet
    int layer_ = -1;                             // layer the Bullet object was filed under
    bool attachPending_ = false;
    uint32_t index_ = UINT32_MAX;       // slot in the world's collider list
    uint32_t ownIndex_ = UINT32_MAX;    // slot in its list of colliders with objects of their own
    uint32_t movedIndex_ = UINT32_MAX;  // slot in its list of those to sync at the next step
    uint32_t serial_ = 0;               // order of joining the world
};

}  // namespace tw

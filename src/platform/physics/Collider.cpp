/*
 * Ties a collider's lifecycle to the physics world: enabling adds it, disabling or destroying
 * removes it, and node changes are passed on while world_ is set.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"

namespace tw {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

const std::string& Collision::OtherTag() const {
    // The result is a reference, so the fallback needs static storage.
    static const std::string none;
    return Other && Other->GetNode() ? Other->GetNode()->Tag : none;
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::NodeChanged(Node&) {
    if (world_) world_->NoteMoved(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (IsTrigger == trigger) return;
    IsTrigger = trigger;
    // Removing and adding again makes the world take in the new trigger state. The local copy
    // keeps the world at hand even if removal clears world_.
    if (PhysicsWorld* w = world_) {
        w->RemoveCollider(*this);
        w->AddCollider(*this);
    }
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Field("IsTrigger", &Collider::IsTrigger)
        .Field("Center", &Collider::Center)
        .Field("Friction", &Collider::Friction)
        .Field("Bounciness", &Collider::Bounciness);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Collider)

#include "platform/effects/ImpactBurst.h"

#include "platform/effects/Burst.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace tw {

void ImpactBurst::OnEnable() {
    RigidBody* body = Body.Get();
    if (!body) body = GetNode()->GetComponentInParent<RigidBody>();
    if (!body) return;
    body->CollisionEntered.Subscribe(this, &ImpactBurst::OnCollision);
    subscribed_ = body;
    velocityBefore_ = body->Velocity();
}

void ImpactBurst::OnDisable() {
    if (RigidBody* body = subscribed_.Get())
        body->CollisionEntered.Unsubscribe(this, &ImpactBurst::OnCollision);
    subscribed_ = nullptr;
}

void ImpactBurst::FixedUpdate() {
    // Contacts are reported after the step's solve, when the bounce has already taken the speed away: the
    // speed the body came in with is the one it had before the step.
    if (const RigidBody* body = subscribed_.Get()) velocityBefore_ = body->Velocity();
}

void ImpactBurst::OnCollision(const Collision& collision) {
    const glm::vec3 other = collision.OtherBody ? collision.OtherBody->Velocity() : glm::vec3(0.0f);
    // The normal points from the other side towards this one: meeting means moving against it.
    const float speed = -glm::dot(velocityBefore_ - other, collision.Normal);
    if (speed < MinImpactSpeed) return;
    const World* world = GetWorld();
    const double now = world ? world->Time().Time() : 0.0;
    if (now - lastImpactTime_ < Cooldown) return;
    lastImpactTime_ = now;
    lastSpeed_ = speed;
    ++impacts_;
    if (tw::Burst* burst = Burst.Get()) burst->PlayAt(collision.Point, collision.Normal);
}

void ImpactBurst::Reflect(TypeBuilder<ImpactBurst>& type) {
    type.Field("Burst", &ImpactBurst::Burst)
        .Field("Body", &ImpactBurst::Body)
        .Field("MinImpactSpeed", &ImpactBurst::MinImpactSpeed)
        .Field("Cooldown", &ImpactBurst::Cooldown);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::ImpactBurst)

/*
 * Couples a scene component to one Bullet rigid body that the physics world owns the timing of.
 * Enabling registers the component with the world; the body itself may be built later, so forces
 * and velocity setters go through Live(), which brings the structure up to date first. Public
 * fields hold the wanted properties, and ApplyProperties() translates them into Bullet terms in
 * one pass. Poses go the other way round: moves and teleports are only recorded here or written to
 * the node, and reach Bullet when the world syncs.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"

namespace tw {

using bt::ToBt;
using bt::ToGlm;

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->AddBody(*this);
}

void RigidBody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

// Forces a structure update when the body is missing, has an outdated shape or is not in Bullet,
// so a call made right after enabling still takes effect. It can return null, for instance with no
// world, so callers must test the result.
btRigidBody* RigidBody::Live() {
    if (world_ && (!body_ || shapeDirty_ || !inBullet_)) world_->UpdateStructure(true);
    return body_.get();
}

void RigidBody::ApplyProperties() {
    btRigidBody* rb = body_.get();
    if (!rb || !world_) return;
    const PhysicsSettings& s = world_->Settings();
    // Bullet reads mass 0 as immovable, which suits a kinematic body; the lower bound keeps a
    // dynamic one from becoming immovable through a zero or negative Mass.
    const float mass = IsKinematic ? 0.0f : std::max(Mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && rb->getCollisionShape()) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb->setMassProps(mass, inertia);
    rb->updateInertiaTensor();
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (IsKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    // Engine drag is a rate (v·e^(−drag·t)); Bullet's damping is the fraction lost per second.
    rb->setDamping(1.0f - std::exp(-std::max(Drag, 0.0f)), 1.0f - std::exp(-std::max(AngularDrag, 0.0f)));
    // Without the flag, Bullet would overwrite the zero gravity with the world's own when the body
    // is added.
    if (UseGravity) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(s.Gravity));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    // A negative threshold means the world's default. The value is kinetic energy per unit mass,
    // so v = sqrt(2E): 0.005 gives 0.1 m/s linear and, below, 1 rad/s angular.
    const float energy = SleepThreshold < 0.0f ? s.SleepThreshold : SleepThreshold;
    const float linear = std::sqrt(2.0f * std::max(energy, 0.0f));
    // A rolling 1.5 cm ball turns about 130 times faster (rad/s) than it travels (m/s); ten times the
    // linear figure lets a slowly rolling ball sleep only once it has nearly stopped turning.
    rb->setSleepingThresholds(linear, linear * 10.0f);
    // Zero energy means never sleep. The state has to be forced because setActivationState()
    // refuses to leave DISABLE_DEACTIVATION; the second branch tests for that state so that a
    // property change does not wake a sleeping body.
    if (IsKinematic || energy <= 0.0f)
        rb->forceActivationState(DISABLE_DEACTIVATION);
    else if (rb->getActivationState() == DISABLE_DEACTIVATION)
        rb->forceActivationState(ACTIVE_TAG);
    if (CollisionMode != CollisionDetection::Discrete && rb->getCollisionShape()) {
        btVector3 lo, hi;
        rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // The thinnest half extent decides: half extents 0.1, 0.2 and 0.5 give a motion threshold
        // of 0.05 and a swept sphere of 0.08. The lower bound matters for flat shapes, as a
        // threshold of 0 turns continuous detection off.
        const float r = std::max(std::min({half.x(), half.y(), half.z()}), 1e-4f);
        rb->setCcdMotionThreshold(r * 0.5f);
        rb->setCcdSweptSphereRadius(r * 0.8f);
    } else {
        rb->setCcdMotionThreshold(0.0f);
        rb->setCcdSweptSphereRadius(0.0f);
    }
    rb->setLinearFactor(ToBt(LinearFactor));
    rb->setAngularFactor(ToBt(AngularFactor));
}

void RigidBody::SetKinematic(bool kinematic) {
    if (IsKinematic == kinematic) return;
    IsKinematic = kinematic;
    if (!body_ || !world_) return;
    // A body already in Bullet is taken out and added again under its new kind; one outside only
    // needs its properties refreshed.
    if (inBullet_) {
        world_->RemoveBodyFromBullet(*this);
        world_->AddBodyToBullet(*this);
    } else {
        ApplyProperties();
    }
    if (!kinematic) body_->activate(true);
}

// Mass keeps the raw value, and the bound is applied on use. With no body yet, only the field
// changes.
void RigidBody::SetMass(float mass) {
    Mass = mass;
    ApplyProperties();
}

void RigidBody::SetUseGravity(bool useGravity) {
    UseGravity = useGravity;
    ApplyProperties();
}

void RigidBody::SetSleepThreshold(float threshold) {
    SleepThreshold = threshold;
    ApplyProperties();
}

void RigidBody::SetCollisionDetectionMode(CollisionDetection mode) {
    CollisionMode = mode;
    ApplyProperties();
}

glm::vec3 RigidBody::Velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (!Live()) return;
    body_->setLinearVelocity(ToBt(v));
    // Zero velocity does not wake the body, so stopping one that sleeps leaves it asleep.
    if (glm::dot(v, v) > 0.0f) body_->activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (!Live()) return;
    body_->setAngularVelocity(ToBt(w));
    if (glm::dot(w, w) > 0.0f) body_->activate(true);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Live() || IsKinematic) return;
    // Same bound as in ApplyProperties(), so the mass cancels out: with mass 2, a velocity change
    // of 3 becomes an impulse of 6, which Bullet divides back to 3.
    const float mass = std::max(Mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(ToBt(force * mass));
            break;
    }
    body_->activate(true);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!Live() || IsKinematic) return;
    // Bullet wants the lever arm from the centre of mass in world axes, not a world point.
    const btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    const float mass = std::max(Mass, 1e-6f);
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const btVector3 f = ToBt(perMass ? force * mass : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyForce(f, rel);
    else
        body_->applyImpulse(f, rel);
    body_->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Live() || IsKinematic) return;
    btVector3 t = ToBt(torque);
    // Acceleration and velocity change ignore the inertia: scale by it.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        t = body_->getInvInertiaTensorWorld().inverse() * t;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyTorque(t);
    else
        body_->applyTorqueImpulse(t);
    body_->activate(true);
}

// Only records the target; a second call before it is used replaces the first.
void RigidBody::MovePosition(const glm::vec3& worldPosition) {
    movePosition_ = worldPosition;
}

void RigidBody::MoveRotation(const glm::quat& worldRotation) {
    // Needs a non-zero quaternion, since normalizing divides by its length.
    moveRotation_ = glm::normalize(worldRotation);
}

glm::vec3 RigidBody::Position() const {
    // A node moved since the last sync is where the body is about to be.
    if (body_ && inBullet_ && GetNode()->TransformVersion() == syncedVersion_)
        return ToGlm(body_->getWorldTransform().getOrigin());
    return GetNode() ? GetNode()->Position() : glm::vec3(0.0f);
}

glm::quat RigidBody::Rotation() const {
    if (body_ && inBullet_ && GetNode()->TransformVersion() == syncedVersion_)
        return ToGlm(body_->getWorldTransform().getRotation());
    return GetNode() ? GetNode()->Rotation() : glm::quat(1, 0, 0, 0);
}

void RigidBody::SetPosition(const glm::vec3& worldPosition) {
    // Drops a pending MovePosition() target, which would otherwise compete with the teleport. A
    // pending rotation target stays.
    movePosition_.reset();
    if (Node* n = GetNode()) n->SetPosition(worldPosition);  // picked up as a teleport at the next sync
}

void RigidBody::SetRotation(const glm::quat& worldRotation) {
    moveRotation_.reset();
    if (Node* n = GetNode()) n->SetRotation(worldRotation);
}

bool RigidBody::IsSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (Live()) body_->activate(true);
}

void RigidBody::Sleep() {
    // Does not build a missing body, and skips those set never to sleep. Velocities are cleared so
    // that the body does not resume its old motion on waking.
    if (body_ && !IsKinematic && body_->getActivationState() != DISABLE_DEACTIVATION) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::Reflect(TypeBuilder<RigidBody>& type) {
    type.Field("Mass", &RigidBody::Mass, FieldLimits::Positive())
        .Field("Drag", &RigidBody::Drag)
        .Field("AngularDrag", &RigidBody::AngularDrag)
        .Field("UseGravity", &RigidBody::UseGravity)
        .Field("IsKinematic", &RigidBody::IsKinematic)
        .Field("CollisionMode", &RigidBody::CollisionMode)
        .Field("SleepThreshold", &RigidBody::SleepThreshold)
        .Field("LinearFactor", &RigidBody::LinearFactor)
        .Field("AngularFactor", &RigidBody::AngularFactor)
        .Method("WakeUp", &RigidBody::WakeUp);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::RigidBody)

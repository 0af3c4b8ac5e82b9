#include "platform/physics/HingeJoint.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace tw {

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
    if (world_) world_->RemoveJoint(*this);
}

void HingeJoint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(GetWorld())) w->AddJoint(*this);
}

void HingeJoint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

float HingeJoint::Angle() const {
    return constraint_ ? glm::degrees(constraint_->getHingeAngle()) : 0.0f;
}

float HingeJoint::Velocity() const {
    if (!constraint_ || !bodyA_ || !bodyA_->Body()) return 0.0f;
    const btRigidBody& a = constraint_->getRigidBodyA();
    const btRigidBody& b = constraint_->getRigidBodyB();
    const btVector3 axis =
        a.getWorldTransform().getBasis() * constraint_->getAFrame().getBasis().getColumn(2);
    return glm::degrees((a.getAngularVelocity() - b.getAngularVelocity()).dot(axis));
}

void HingeJoint::SetMotor(float targetVelocityDegrees, float force) {
    MotorTargetVelocity = targetVelocityDegrees;
    MotorForce = force;
    if (constraint_) constraint_->getRigidBodyA().activate(true);
}

void HingeJoint::SetMotor(const JointMotor& motor) {
    MotorFreeSpin = motor.FreeSpin;
    SetMotor(motor.TargetVelocity, motor.Force);
}

void HingeJoint::SetLimits(bool useLimits, float minDegrees, float maxDegrees) {
    UseLimits = useLimits;
    LimitMin = minDegrees;
    LimitMax = maxDegrees;
    if (!constraint_) return;
    // A lower limit above the upper one leaves the hinge free.
    if (useLimits)
        constraint_->setLimit(glm::radians(minDegrees), glm::radians(maxDegrees));
    else
        constraint_->setLimit(1.0f, -1.0f);
}

void HingeJoint::ApplyDrive(float fixedDeltaTime) {
    if (!constraint_) return;
    bool driving = UseMotor;
    if (driving && MotorFreeSpin) {
        // Already at or past the target speed in its direction: coast instead of braking.
        const float v = Velocity();
        driving = MotorTargetVelocity >= 0.0f ? v < MotorTargetVelocity : v > MotorTargetVelocity;
    }
    // Bullet eases a motor into the limit it drives towards, from as far out as the distance covered at
    // target speed in 1/(ERP·steps per second): with its default ERP of 0.2 a flipper never reaches half
    // its speed. At 1 the motor runs at full speed until one step short of the stop.
    if (UseLimits) constraint_->setParam(BT_CONSTRAINT_STOP_ERP, 1.0f);
    // Bullet limits the motor by impulse per step; the authored limit is a torque.
    constraint_->enableAngularMotor(driving, glm::radians(MotorTargetVelocity), MotorForce * fixedDeltaTime);
    if (UseMotor)
        constraint_->getRigidBodyA().activate(true);
    else if (UseSpring)
        ApplySpring(fixedDeltaTime);
}

namespace {
// Inertia of a body turning about `axis` through `pivot` (a pinned body turns about the pivot, not its
// centre); infinite for static and kinematic bodies (0 returned as the inverse).
float InverseInertiaAbout(const btRigidBody& body, const btVector3& axis, const btVector3& pivot) {
    if (body.isStaticOrKinematicObject() || body.getInvMass() <= 0.0f) return 0.0f;
    const float inverseAboutCentre = axis.dot(body.getInvInertiaTensorWorld() * axis);
    if (!(inverseAboutCentre > 0.0f)) return 0.0f;
    const btVector3 r = body.getCenterOfMassPosition() - pivot;
    const float offsetSquared = r.length2() - r.dot(axis) * r.dot(axis);
    return 1.0f / (1.0f / inverseAboutCentre + offsetSquared / body.getInvMass());
}
}  // namespace

void HingeJoint::ApplySpring(float dt) {
    btRigidBody& a = constraint_->getRigidBodyA();
    btRigidBody& b = constraint_->getRigidBodyB();
    const btTransform frame = a.getWorldTransform() * constraint_->getAFrame();
    const btVector3 axis = frame.getBasis().getColumn(2);
    const float inverseInertia =
        InverseInertiaAbout(a, axis, frame.getOrigin()) + InverseInertiaAbout(b, axis, frame.getOrigin());
    if (!(inverseInertia > 0.0f) || dt <= 0.0f) return;
    const float inertia = 1.0f / inverseInertia;
    // One physics step per fixed step integrates the spring explicitly: a spring the hinge's inertia
    // cannot follow within a fraction of a step, or damping that would stop it in less than two, rings up
    // against the limits and blows up. Such springs are softened to the stiffest that stays calm.
    const float k = std::clamp(Spring, 0.0f, 0.25f * inertia / (dt * dt));
    const float c = std::clamp(Damper, 0.0f, 0.5f * inertia / dt);
    const float theta = btNormalizeAngle(glm::radians(Angle() - SpringTargetPosition));
    const float torque = -k * theta - c * glm::radians(Velocity());
    if (!a.isStaticOrKinematicObject()) {
        a.applyTorque(axis * torque);
        a.activate(true);
    }
    if (!b.isStaticOrKinematicObject()) {
        b.applyTorque(-axis * torque);
        b.activate(true);
    }
}

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& type) {
    type.Field("ConnectedBody", &HingeJoint::ConnectedBody)
        .Field("Anchor", &HingeJoint::Anchor)
        .Field("Axis", &HingeJoint::Axis)
        .Field("UseMotor", &HingeJoint::UseMotor)
        .Field("MotorTargetVelocity", &HingeJoint::MotorTargetVelocity)
        .Field("MotorForce", &HingeJoint::MotorForce)
        .Field("MotorFreeSpin", &HingeJoint::MotorFreeSpin)
        .Field("UseSpring", &HingeJoint::UseSpring)
        .Field("Spring", &HingeJoint::Spring)
        .Field("Damper", &HingeJoint::Damper)
        .Field("SpringTargetPosition", &HingeJoint::SpringTargetPosition)
        .Field("UseLimits", &HingeJoint::UseLimits)
        .Field("LimitMin", &HingeJoint::LimitMin)
        .Field("LimitMax", &HingeJoint::LimitMax);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::HingeJoint)

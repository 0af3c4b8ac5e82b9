#include "platform/physics/HingeJoint.h"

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
    // Bullet limits the motor by impulse per step; the authored limit is a torque.
    constraint_->enableAngularMotor(UseMotor, glm::radians(MotorTargetVelocity), MotorForce * fixedDeltaTime);
    if (UseMotor) constraint_->getRigidBodyA().activate(true);
}

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& type) {
    type.Field("ConnectedBody", &HingeJoint::ConnectedBody)
        .Field("Anchor", &HingeJoint::Anchor)
        .Field("Axis", &HingeJoint::Axis)
        .Field("UseMotor", &HingeJoint::UseMotor)
        .Field("MotorTargetVelocity", &HingeJoint::MotorTargetVelocity)
        .Field("MotorForce", &HingeJoint::MotorForce)
        .Field("UseLimits", &HingeJoint::UseLimits)
        .Field("LimitMin", &HingeJoint::LimitMin)
        .Field("LimitMax", &HingeJoint::LimitMax);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::HingeJoint)

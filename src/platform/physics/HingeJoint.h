#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/physics/JointMotor.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class btHingeConstraint;

namespace tw {

class PhysicsWorld;
class RigidBody;

// A hinge between the body on this node and ConnectedBody (or the world when none), about Axis through
// Anchor (both in this node's space), with an optional motor, spring and angle limits. Degrees and
// degrees per second for angles and their rates; the motor's force is a torque limit in N·m. Angles grow
// as the body turns about Axis by the right-hand rule, from its pose when the hinge was made. While the
// motor is on it drives the hinge alone; the spring acts only while the motor is off, so a sprung flipper
// returns to rest when its motor is switched off. A spring stiffer than the parts' inertia allows at the
// fixed step (Spring above I/(4·dt²), Damper above I/(2·dt), I about the pivot) acts as the stiffest that
// stays stable.
class HingeJoint : public Component {
public:
    HingeJoint();
    ~HingeJoint() override;

    Ref<RigidBody> ConnectedBody;
    glm::vec3 Anchor{0.0f};
    glm::vec3 Axis{1.0f, 0.0f, 0.0f};
    bool UseMotor = false;
    float MotorTargetVelocity = 0.0f;  // degrees per second
    float MotorForce = 0.0f;           // N·m
    bool MotorFreeSpin = false;        // the motor never brakes the hinge
    bool UseSpring = false;
    float Spring = 0.0f;                // N·m per radian away from SpringTargetPosition
    float Damper = 0.0f;                // N·m per radian per second
    float SpringTargetPosition = 0.0f;  // degrees
    bool UseLimits = false;
    float LimitMin = 0.0f;  // degrees
    float LimitMax = 0.0f;

    // Current angle about the axis from the pose at creation, degrees; 0 while not simulated.
    float Angle() const;
    // Rate of that angle, degrees per second.
    float Velocity() const;
    void SetMotor(float targetVelocityDegrees, float force);
    JointMotor Motor() const { return {MotorTargetVelocity, MotorForce, MotorFreeSpin}; }
    void SetMotor(const JointMotor& motor);
    void SetUseMotor(bool useMotor) { UseMotor = useMotor; }
    void SetLimits(bool useLimits, float minDegrees, float maxDegrees);

    static void Reflect(TypeBuilder<HingeJoint>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyDrive(float fixedDeltaTime);
    void ApplySpring(float fixedDeltaTime);

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btHingeConstraint> constraint_;
    RigidBody* bodyA_ = nullptr;
    RigidBody* bodyB_ = nullptr;
};

}  // namespace tw

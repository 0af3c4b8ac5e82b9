#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class btHingeConstraint;

namespace tw {

class PhysicsWorld;
class RigidBody;

// A hinge between the body on this node and ConnectedBody (or the world when none), about Axis through
// Anchor (both in this node's space), with an optional motor and angle limits. Degrees and degrees per
// second for angles and their rates; the motor's force is a torque limit in N·m.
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
    bool UseLimits = false;
    float LimitMin = 0.0f;  // degrees
    float LimitMax = 0.0f;

    // Current angle about the axis from the pose at creation, degrees; 0 while not simulated.
    float Angle() const;
    // Rate of that angle, degrees per second.
    float Velocity() const;
    void SetMotor(float targetVelocityDegrees, float force);
    void SetUseMotor(bool useMotor) { UseMotor = useMotor; }
    void SetLimits(bool useLimits, float minDegrees, float maxDegrees);

    static void Reflect(TypeBuilder<HingeJoint>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyDrive(float fixedDeltaTime);

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btHingeConstraint> constraint_;
    RigidBody* bodyA_ = nullptr;
    RigidBody* bodyB_ = nullptr;
};

}  // namespace tw

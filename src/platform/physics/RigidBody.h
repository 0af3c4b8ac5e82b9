#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/event/Event.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace tw {

class Collider;
class PhysicsWorld;

// A simulated body on a node; its shape is made of the colliders on its node and below it. Dynamic
// bodies move their node after every physics step; moving the node of a dynamic body teleports it
// (keeping its velocity). Kinematic bodies follow their node, or MovePosition/MoveRotation, and push
// dynamic bodies with the velocity of that motion. Units: kg, m, s, radians for angular velocity.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass = 1.0f;
    float Drag = 0.0f;          // 1/s: linear velocity decays as e^(−Drag·t)
    float AngularDrag = 0.05f;  // 1/s, the same for angular velocity
    bool UseGravity = true;
    bool IsKinematic = false;
    CollisionDetection CollisionMode = CollisionDetection::Discrete;
    // Mass-normalised kinetic energy (½v², J/kg) below which the body may sleep; negative: the world's.
    float SleepThreshold = -1.0f;
    // Per-axis factors on linear and angular motion (0 freezes an axis).
    glm::vec3 LinearFactor{1.0f};
    glm::vec3 AngularFactor{1.0f};

    Event<const Collision&> CollisionEntered;

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    // Forces and torques: Force/Acceleration act over the coming step, Impulse/VelocityChange at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies reach the pose at the coming step, moving whatever they touch on the way; a dynamic
    // body is placed there at once.
    void MovePosition(const glm::vec3& worldPosition);
    void MoveRotation(const glm::quat& worldRotation);
    // The body's pose (the node's while the body is out of the world).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Places the body now (and its node), keeping its velocity.
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);

    void SetKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    void SetMass(float mass);
    void SetSleepThreshold(float threshold);
    void SetCollisionDetectionMode(CollisionDetection mode);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    static void Reflect(TypeBuilder<RigidBody>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class HingeJoint;

    void ApplyProperties();  // mass, damping, gravity, thresholds, CCD onto the Bullet body
    btRigidBody* Body() const { return body_.get(); }
    // The Bullet body, built now if the body joined the world since the last sync (so that a ball summoned
    // and launched in one frame keeps its launch).
    btRigidBody* Live();

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    uint64_t syncedVersion_ = 0;
    int layer_ = -1;
    bool shapeDirty_ = true;
    bool inBullet_ = false;
    uint32_t index_ = UINT32_MAX;
};

}  // namespace tw

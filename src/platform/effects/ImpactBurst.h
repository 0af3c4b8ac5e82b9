#pragma once
#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

class Burst;
class RigidBody;
struct Collision;

// Plays a Burst where its body hits something hard: on each contact the body's physics callbacks report,
// when the speed at which the two met along the contact normal reaches MinImpactSpeed. The burst is sent
// from the contact point along the normal. Only listens: the body moves exactly as without it.
class ImpactBurst : public Component {
public:
    Ref<tw::Burst> Burst;         // authored
    Ref<RigidBody> Body;          // optional: else the nearest body up the tree, found on enable
    float MinImpactSpeed = 0.5f;  // m/s
    float Cooldown = 0.1f;        // seconds of game time between two bursts

    ImpactBurst() : Component(TickFixedUpdate) {}

    int Impacts() const { return impacts_; }
    float LastImpactSpeed() const { return lastSpeed_; }

    static void Reflect(TypeBuilder<ImpactBurst>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void OnCollision(const Collision& collision);

    Ref<RigidBody> subscribed_;
    glm::vec3 velocityBefore_{0.0f};
    double lastImpactTime_ = -1e9;
    float lastSpeed_ = 0.0f;
    int impacts_ = 0;
};

}  // namespace tw

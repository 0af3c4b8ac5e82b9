#pragma once
#include <glm/glm.hpp>

#include "level/SceneObject.h"
#include "platform/event/Event.h"
#include "platform/physics/PhysicsTypes.h"

namespace tw {
class Node;
class RigidBody;
}  // namespace tw
class BallObj;

// The only way the rest of the game touches a level's ball. The ball is present (its node active, its
// body simulated) or absent (its node inactive). World-space vectors, metres.
class BallCore : public SceneObject {
public:
    bool IsPresent = false;
    bool AutoRespawn = false;   // respawn at the locator on every activation and after every death
    float RespawnDelay = 0.0f;  // seconds
    tw::Ref<tw::Node> SpawnLocator;
    tw::Ref<::BallObj> BallObj;

    tw::Event<> IAmPresent;
    tw::Event<> IAmGone;
    tw::Event<> IAmDead;  // after IAmGone, for a death

    void Init() override;
    void Activate() override;
    void Begin() override;

    void Summon();
    void Remove(bool dead);
    void Dead();
    void Victory(bool final);
    void Respawn();
    // Summons the ball at `destination` after `delay` seconds; only the unloading of the level ends it.
    void DelayedSpawn(float delay, const glm::vec3& destination);
    void MoveTransform(const glm::vec3& position);
    void MoveRb(const glm::vec3& position);
    void KillMomentum();
    void Reorient();
    void SetRotation(const glm::vec3& eulerDegrees);
    void Launch(const glm::vec3& direction, float power, tw::ForceMode mode);
    void ForceInDir(const glm::vec3& force, tw::ForceMode mode);
    void IsKinematic(bool kinematic);
    // Continuous speculative when non-zero, continuous dynamic when 0.
    void ChangeCollisionMode(int mode);
    void WakeBall();
    glm::vec3 CurrentPos() const;
    const glm::vec3& LastKnownPlace() const { return _lastKnownPlace; }

    static void Reflect(tw::TypeBuilder<BallCore>& type);

private:
    tw::Node* BallNode() const;
    tw::RigidBody* Body() const;

    tw::Ref<tw::RigidBody> _ballRb;
    glm::vec3 _lastKnownPlace{0.0f};
};

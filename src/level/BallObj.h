#pragma once
#include <string>

#include "level/SceneObject.h"
#include "platform/event/Event.h"

namespace tw {
class RigidBody;
struct Collision;
}  // namespace tw

// The ball's own scene object, on the ball's node: measures its speed every physics step and reports
// hits (at most one every _soundEvery active frames; never against colliders tagged "Ramp").
class BallObj : public SceneObject {
public:
    tw::Ref<tw::RigidBody> Rb;  // found on its own node at Prepare
    bool NeverSleep = true;
    float Speed = 0.0f;         // m/s, measured each physics step
    float AngularSpeed = 0.0f;  // rad/s
    // Intensity 0..1 (speed over the maximum), and whether the hit is hard enough for haptics.
    tw::Event<float, bool> BallHit;

    void Prepare() override;
    void CommenceFixedUpdate() override;
    void CommenceUpdate() override;
    // The contact callback of the ball's body, also while the level is inactive.
    void OnCollisionBegan(const tw::Collision& collision);

    static void Reflect(tw::TypeBuilder<BallObj>& type);

    float _maxPossibleSpeed = 2.0f;
    float _audibleHitSpeedMinimum = 0.01f;
    float _hapticHitSpeedMinimum = 0.03f;
    int _soundEvery = 5;

protected:
    void OnDestroy() override;

private:
    int _count = 0;
    bool _readyToCallHit = false;
    std::string _rampTag = "Ramp";
    tw::Ref<tw::RigidBody> _subscribed;
};

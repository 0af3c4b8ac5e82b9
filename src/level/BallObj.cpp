/*
 * Turns body contacts into BallHit events. Prepare finds the body and subscribes to its
 * collisions, fixed steps measure the speeds, and frame updates re-arm a latch that each reported
 * hit clears. A contact therefore uses the speed from the latest measurement, not one taken at the
 * moment of impact.
 */
#include "level/BallObj.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

void BallObj::Prepare() {
    Rb = GetComponent<tw::RigidBody>();
    if (tw::RigidBody* rb = Rb.Get()) {
        if (NeverSleep) rb->SetSleepThreshold(0.0f);
        rb->CollisionEntered.Subscribe(this, &BallObj::OnCollisionBegan);
        // Remembered apart from the public Rb, so OnDestroy unsubscribes from the same body even
        // if Rb has been reassigned.
        _subscribed = rb;
    }
    _rampTag = "Ramp";
}

void BallObj::OnDestroy() {
    if (tw::RigidBody* rb = _subscribed.Get())
        rb->CollisionEntered.Unsubscribe(this, &BallObj::OnCollisionBegan);
}

void BallObj::CommenceFixedUpdate() {
    if (const tw::RigidBody* rb = Rb.Get()) {
        Speed = glm::length(rb->Velocity());
        AngularSpeed = glm::length(rb->AngularVelocity());
    }
}

void BallObj::CommenceUpdate() {
    ++_count;
    // A non-positive interval re-arms every frame instead of dividing by zero.
    if (_soundEvery <= 0 || _count % _soundEvery == 0) {
        // With the interval at 5, the fifth frame resets the count and allows one more hit; an
        // unused permission does not add up.
        _count = 0;
        _readyToCallHit = true;
    }
}

void BallObj::OnCollisionBegan(const tw::Collision& collision) {
    if (!_readyToCallHit) return;
    if (collision.OtherTag() == _rampTag) return;
    // Written as a negated comparison so that a NaN speed is rejected too.
    if (!(Speed > _audibleHitSpeedMinimum)) return;
    const float intensity =
        _maxPossibleSpeed == 0.0f ? 0.0f : std::clamp(Speed / _maxPossibleSpeed, 0.0f, 1.0f);
    // At 0.5 m/s with a maximum of 2 the intensity is 0.25; faster than the maximum stays at 1.
    BallHit.Raise(intensity, Speed > _hapticHitSpeedMinimum);
    // Only the latch is cleared and the frame count runs on, so the limit is one hit per counting
    // window.
    _readyToCallHit = false;
}

void BallObj::Reflect(tw::TypeBuilder<BallObj>& type) {
    type.Base<SceneObject>()
        .Field("NeverSleep", &BallObj::NeverSleep)
        .Field("_maxPossibleSpeed", &BallObj::_maxPossibleSpeed)
        .Field("_audibleHitSpeedMinimum", &BallObj::_audibleHitSpeedMinimum)
        .Field("_hapticHitSpeedMinimum", &BallObj::_hapticHitSpeedMinimum)
        .Field("_soundEvery", &BallObj::_soundEvery);
}

TW_REGISTER_COMPONENT(BallObj)

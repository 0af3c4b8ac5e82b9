#include "contraptions/Magnet.h"

#include <algorithm>
#include <cmath>

#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/TriggerZone.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

void Magnet::Entered() {
    KillBallMomentum();
}

void Magnet::CommenceFixedUpdate() {
    const TriggerZone* zone = _trigger.Get();
    ::BallCore* ball = BallCore.Get();
    if (!zone || !zone->IsOccupied || !ball || DeltaTime <= 0.0f) return;
    const glm::vec3 v = GetNode()->Position() - ball->CurrentPos();
    const float distance = glm::length(v);
    // At the very centre there is no direction to pull in.
    const glm::vec3 direction = distance > 0.00001f ? v / distance : glm::vec3(0.0f);
    const ::BallObj* ballObj = ball->BallObj.Get();
    const tw::RigidBody* body = ballObj ? ballObj->Rb.Get() : nullptr;
    if (!body || body->Mass <= 0.0f) {
        ball->ForceInDir(direction * Forcefactor, tw::ForceMode::Force);
        return;
    }
    // A constant pull alone swings the ball through the centre and out of the volume, or, at one physics
    // step per fixed step, leaves it trembling about the centre by Forcefactor·dt²/m. So the pull aims for
    // the speed from which the rest of the pull can still stop the ball at the centre, no faster than one
    // step's worth of the distance, and pays for the ball's weight; never stronger than Forcefactor.
    const tw::PhysicsWorld* physics = tw::PhysicsWorld::Of(GetWorld());
    const glm::vec3 gravity = body->UseGravity && physics ? physics->Settings().Gravity : glm::vec3(0.0f);
    const float mass = body->Mass;
    const float braking = std::max(Forcefactor / mass - glm::length(gravity), 0.0f);
    const float speed = std::min(distance / DeltaTime, std::sqrt(2.0f * braking * distance));
    glm::vec3 force = mass * ((direction * speed - body->Velocity()) / DeltaTime - gravity);
    const float strength = glm::length(force);
    if (strength > Forcefactor) force *= Forcefactor / strength;
    ball->ForceInDir(force, tw::ForceMode::Force);
}

void Magnet::KillBallMomentum() {
    if (::BallCore* ball = BallCore.Get()) ball->KillMomentum();
}

void Magnet::Reflect(tw::TypeBuilder<Magnet>& type) {
    type.Base<TriggerReactor>()
        .Field("Forcefactor", &Magnet::Forcefactor)
        .Method("KillBallMomentum", &Magnet::KillBallMomentum);
}

TW_REGISTER_COMPONENT(Magnet)

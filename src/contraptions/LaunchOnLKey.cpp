/*
 * Gives the ball's rigid body an upward impulse when the L key goes down.
 */
#include "contraptions/LaunchOnLKey.h"

#include "level/BallObj.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

LaunchOnLKey::LaunchOnLKey() : tw::Component(tw::TickUpdate) {}

void LaunchOnLKey::Start() {
    // Looked up once, so a Ball assigned after Start is not picked up.
    if (::BallObj* ball = Ball.Get()) _ball = ball->GetComponent<tw::RigidBody>();
}

void LaunchOnLKey::Update() {
    if (!tw::Input::GetKeyDown(tw::Key::L)) return;
    // An impulse changes velocity by Force divided by mass: 5 N·s adds 10 m/s to a 0.5 kg body.
    if (tw::RigidBody* rb = _ball.Get()) rb->AddForce(glm::vec3(0.0f, Force, 0.0f), tw::ForceMode::Impulse);
}

void LaunchOnLKey::Reflect(tw::TypeBuilder<LaunchOnLKey>& type) {
    type.Field("Force", &LaunchOnLKey::Force).Field("Ball", &LaunchOnLKey::Ball);
}

TW_REGISTER_COMPONENT(LaunchOnLKey)

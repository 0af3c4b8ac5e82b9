/*
 * Shows, hides, moves and pushes the ball through its node and rigid body. Summon and Remove
 * switch the node, keep IsPresent in step and raise the events; Dead, Victory, Respawn and
 * DelayedSpawn are built on them. Node and body are looked up on each call, and with no ball
 * assigned the movement and force calls do nothing.
 */
#include "level/BallCore.h"

#include "level/BallObj.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"

tw::Node* BallCore::BallNode() const {
    const ::BallObj* ball = BallObj.Get();
    return ball ? ball->GetNode() : nullptr;
}

tw::RigidBody* BallCore::Body() const {
    // The cached body exists only once Activate has run; before that the component is looked up on
    // the ball.
    if (tw::RigidBody* rb = _ballRb.Get()) return rb;
    const ::BallObj* ball = BallObj.Get();
    return ball ? ball->GetComponent<tw::RigidBody>() : nullptr;
}

void BallCore::Init() {
    // Hides the ball directly rather than through Remove, so no IAmGone is raised at start-up.
    if (tw::Node* n = BallNode()) n->SetActive(false);
    IsPresent = false;
}

void BallCore::Activate() {
    if (const ::BallObj* ball = BallObj.Get())
        _ballRb = ball->Rb ? ball->Rb : tw::Ref<tw::RigidBody>(ball->GetComponent<tw::RigidBody>());
}

void BallCore::Begin() {
    if (AutoRespawn) Respawn();
}

void BallCore::Summon() {
    // The node and the flag change before the event, so listeners already find the ball present.
    if (tw::Node* n = BallNode()) n->SetActive(true);
    IsPresent = true;
    IAmPresent.Raise();
}

void BallCore::Remove(bool dead) {
    // The position is recorded before the node is switched off, so LastKnownPlace tells where the
    // ball vanished.
    if (const tw::RigidBody* rb = Body()) _lastKnownPlace = rb->Position();
    if (tw::Node* n = BallNode()) n->SetActive(false);
    IsPresent = false;
    IAmGone.Raise();
    if (dead) IAmDead.Raise();
}

void BallCore::Dead() {
    Remove(true);
    if (AutoRespawn) Respawn();
}

void BallCore::Victory(bool) {
    // Passing false keeps IAmDead silent, and unlike Dead this never schedules a respawn; the
    // argument makes no difference.
    Remove(false);
}

void BallCore::Respawn() {
    // Without a locator nothing is scheduled and the ball stays as it is.
    if (const tw::Node* locator = SpawnLocator.Get()) DelayedSpawn(RespawnDelay, locator->Position());
}

void BallCore::DelayedSpawn(float delay, const glm::vec3& destination) {
    // The values go in as parameters because a coroutine copies those into its frame; lambda
    // captures would die with the temporary lambda before the wait ends. Nothing here cancels an
    // earlier spawn, so two calls both run to their end.
    StartCoroutine([](BallCore* self, float wait, glm::vec3 to) -> tw::Routine {
        co_await tw::Seconds{wait};
        // IAmPresent is raised before the move, so its listeners should not take the ball's
        // position for the destination.
        self->Summon();
        self->MoveTransform(to);
    }(this, delay, destination));
}

// Moves the node only and does not summon; an absent ball stays hidden. MoveRb summons first and
// prefers the body's own position.
void BallCore::MoveTransform(const glm::vec3& position) {
    KillMomentum();
    if (tw::Node* n = BallNode()) n->SetPosition(position);
}

void BallCore::MoveRb(const glm::vec3& position) {
    if (!IsPresent) Summon();
    KillMomentum();
    if (tw::RigidBody* rb = Body())
        rb->SetPosition(position);
    else if (tw::Node* n = BallNode())
        n->SetPosition(position);
}

void BallCore::KillMomentum() {
    if (tw::RigidBody* rb = Body()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void BallCore::Reorient() {
    // glm takes w first, so this is the identity rotation.
    if (tw::Node* n = BallNode()) n->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BallCore::SetRotation(const glm::vec3& eulerDegrees) {
    if (tw::Node* n = BallNode()) n->SetRotation(tw::EulerDegreesToQuat(eulerDegrees));
}

void BallCore::Launch(const glm::vec3& direction, float power, tw::ForceMode mode) {
    tw::RigidBody* rb = Body();
    if (!rb) return;
    // Old motion is cleared and the body made dynamic before the force, since a kinematic body
    // ignores forces.
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(glm::vec3(0.0f));
    rb->SetKinematic(false);
    // The direction is not normalised, so its length scales the launch: (0, 2, 0) with power 3
    // applies (0, 6, 0).
    rb->AddForce(direction * power, mode);
}

void BallCore::ForceInDir(const glm::vec3& force, tw::ForceMode mode) {
    if (tw::RigidBody* rb = Body()) rb->AddForce(force, mode);
}

void BallCore::IsKinematic(bool kinematic) {
    if (tw::RigidBody* rb = Body()) rb->SetKinematic(kinematic);
}

void BallCore::ChangeCollisionMode(int mode) {
    if (tw::RigidBody* rb = Body())
        rb->SetCollisionDetectionMode(mode != 0 ? tw::CollisionDetection::ContinuousSpeculative
                                                : tw::CollisionDetection::ContinuousDynamic);
}

void BallCore::WakeBall() {
    const ::BallObj* ball = BallObj.Get();
    if (!ball || !ball->Enabled()) return;
    if (tw::RigidBody* rb = Body()) rb->WakeUp();
}

glm::vec3 BallCore::CurrentPos() const {
    const tw::Node* n = BallNode();
    // A missing ball reads as the origin, which callers cannot tell from a ball that really is
    // there.
    return n ? n->Position() : glm::vec3(0.0f);
}

void BallCore::Reflect(tw::TypeBuilder<BallCore>& type) {
    type.Base<SceneObject>()
        .Field("AutoRespawn", &BallCore::AutoRespawn)
        .Field("RespawnDelay", &BallCore::RespawnDelay)
        .Field("SpawnLocator", &BallCore::SpawnLocator)
        .Field("BallObj", &BallCore::BallObj)
        .Method("Summon", &BallCore::Summon)
        .Method("Dead", &BallCore::Dead)
        .Method("Respawn", &BallCore::Respawn)
        .Method("KillMomentum", &BallCore::KillMomentum)
        .Method("Reorient", &BallCore::Reorient)
        .Method("WakeBall", &BallCore::WakeBall)
        .Method("Remove", &BallCore::Remove)
        .Method("ChangeCollisionMode", &BallCore::ChangeCollisionMode);
}

TW_REGISTER_COMPONENT(BallCore)

/*
 * Turns raycasts from the node's position into grounded and ungrounded transitions. Init folds the
 * layer names into one mask for the rays; each physics step then casts them until one hits and
 * passes the answer to SetGrounded, which calls Ground or Unground only when the state changes.
 * The forced variants and the core's IAmGone event go through the same SetGrounded, so a subclass
 * sees the two hooks strictly alternate, starting with Ground.
 */
#include "audio/SoundSensor.h"

#include "audio/BallSoundManager.h"
#include "audio/BallSounds.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "platform/os/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

// Three rings of four rays along the X and Z axes, the steepest ring first. Their order affects
// only how soon a probe ends, not its answer.
std::vector<glm::vec3> SoundSensor::DefaultRays() {
    return {{0.5f, -0.85f, 0.0f},   {-0.5f, -0.85f, 0.0f}, {0.0f, -0.85f, -0.5f},  {0.0f, -0.85f, 0.5f},
            {-0.88f, -0.45f, 0.0f}, {0.88f, -0.45f, 0.0f}, {0.0f, -0.45f, -0.88f}, {0.0f, -0.45f, 0.88f},
            {-0.72f, -0.65f, 0.0f}, {0.72f, -0.65f, 0.0f}, {0.0f, -0.65f, -0.72f}, {0.0f, -0.65f, 0.72f}};
}

void SoundSensor::Init() {
    // Starting from zero makes a repeated Init rebuild the mask instead of adding to the old one.
    _combinedMask = 0;
    for (const std::string& name : HitLayers) {
        const int layer = tw::Layers::NameToLayer(name);
        if (layer < 0) {
            tw::Log::Warning(GetNode()->Name + ": unknown physics layer \"" + name + "\" in HitLayers");
            continue;
        }
        // Layer 3 sets bit 3, value 8. Negative indices must be skipped before this point, because
        // converted to unsigned they would shift by far more than the mask's width, which is
        // undefined.
        _combinedMask |= 1u << static_cast<unsigned>(layer);
    }
}

void SoundSensor::Prepare() {
    SceneObject::Prepare();
    if (const ::BallCore* core = BallCore.Get()) BallSounds = core->GetComponent<::BallSounds>();
}

void SoundSensor::Activate() {
    SceneObject::Activate();
    if (::BallCore* core = BallCore.Get()) {
        core->IAmGone.Subscribe(this, &SoundSensor::ForceUnground);
        // Remembers the core actually subscribed to, so that Deactivate unsubscribes from that one
        // even if BallCore refers to another by then.
        _watched = core;
    }
}

void SoundSensor::Deactivate() {
    SceneObject::Deactivate();
    if (::BallCore* core = _watched.Get()) core->IAmGone.Unsubscribe(this, &SoundSensor::ForceUnground);
    _watched.Reset();
}

void SoundSensor::CommenceFixedUpdate() {
    const ::BallCore* core = BallCore.Get();
    // Returns before touching the state, so while the ball is away the last state stays unless
    // something forces it.
    if (!core || !core->IsPresent) return;
    SetGrounded(CheckAllDirections());
    // Refreshed only here: after a forced change it lags behind _occupied until the next step with
    // the ball present.
    ReadOccupied = _occupied;
}

// With CheckUp off and Rays empty nothing is cast and the answer is false, which ungrounds the
// sensor.
bool SoundSensor::CheckAllDirections() {
    const glm::vec3 from = GetNode()->Position();
    if (CheckUp && CheckDirection(from, glm::vec3(0.0f, 1.0f, 0.0f))) return true;
    for (const glm::vec3& direction : Rays)
        if (CheckDirection(from, direction)) return true;
    return false;
}

bool SoundSensor::CheckDirection(const glm::vec3& position, const glm::vec3& direction) {
    tw::PhysicsWorld* physics = tw::PhysicsWorld::Of(GetWorld());
    tw::RaycastHit hit;
    // A world without physics counts as no hit.
    return physics && physics->Raycast(position, direction, CheckingDistance, hit, _combinedMask);
}

void SoundSensor::ForceGround() {
    SetGrounded(true);
}

void SoundSensor::ForceUnground() {
    SetGrounded(false);
}

void SoundSensor::SetGrounded(bool grounded) {
    if (grounded == _occupied) return;
    // Stored before the hook runs, so a hook that asks IsGrounded sees the new state.
    _occupied = grounded;
    if (grounded)
        Ground();
    else
        Unground();
}

void SoundSensor::Reflect(tw::TypeBuilder<SoundSensor>& type) {
    type.Base<SceneObject>()
        .Field("BallSoundManager", &SoundSensor::BallSoundManager)
        .Field("BallObj", &SoundSensor::BallObj)
        .Field("CheckingDistance", &SoundSensor::CheckingDistance)
        .Field("CheckUp", &SoundSensor::CheckUp)
        .Field("HitLayers", &SoundSensor::HitLayers)
        .Field("Rays", &SoundSensor::Rays)
        .Method("ForceGround", &SoundSensor::ForceGround)
        .Method("ForceUnground", &SoundSensor::ForceUnground);
}

TW_REGISTER_COMPONENT(SoundSensor)

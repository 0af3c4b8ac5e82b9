/*
 * Turns the ball's hits and rolling into one-shot knocks, haptic pulses and one reusable roll
 * instance, steered through global sound parameters. Prepare looks up the parameter ids, Activate
 * creates the roll instance and subscribes to the ball's events, and Deactivate undoes Activate's
 * work. The current surface is shared state: ChangeRollSurface stores it, and the next hit reads
 * it for both the pulse and the impact parameter.
 */
#include "audio/BallSounds.h"

#include <algorithm>

#include "audio/BallSoundManager.h"
#include "audio/HapticPrompter.h"
#include "audio/LevelSounds.h"
#include "audio/SoundPrompter.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/SceneCore.h"
#include "platform/audio/AudioSystem.h"

float BallSounds::PulseFrequency(int surfaceType) {
    return surfaceType == 2 ? 3.0f : surfaceType == 1 ? 0.9f : 0.7f;
}

// A speed of 0.5 gives 1.49; anything above 1 is held at 2.98 and anything below 0 at 0.
float BallSounds::ImpactVelocity(float speed) {
    return std::clamp(speed, 0.0f, 1.0f) * 2.98f;
}

bool BallSounds::SoundsOn() const {
    return LevelSounds::On(*this);
}

void BallSounds::Prepare() {
    SceneObject::Prepare();
    if (const ::SceneCore* hub = SceneCore.Get()) {
        _haptics = hub->HapticPrompter;
        _sounds = hub->SoundPrompter;
    }
    _impactSpeedId = LevelSounds::Find("BallImpactVelocity");
    _rollSpeedId = LevelSounds::Find("BallSpeed");
    _rollSurfaceId = LevelSounds::Find("RollSurfaceType");
    _impactSurfaceId = LevelSounds::Find("ImpactSurface");
    _ballMutedId = LevelSounds::Find("BallRollBlocked");
}

void BallSounds::Activate() {
    SceneObject::Activate();
    const ::BallSoundManager* events = BallSoundManager.Get();
    // RollSoundOn is read only here, so switching it later has no effect until the next
    // activation. When it is off, the roll instance stays empty.
    if (tw::AudioSystem* audio = tw::AudioSystem::Current(); audio && events && events->RollSoundOn)
        _rollInstance = audio->CreateInstance(events->BallRollMedium);
    if (::BallObj* ball = BallObj.Get()) {
        ball->BallHit.Subscribe(this, &BallSounds::PlayHitSound);
        // Remembers the ball actually subscribed to, so Deactivate unsubscribes from that one even
        // if the BallObj reference has been reassigned since.
        _heard = ball;
    }
    if (::BallCore* core = BallCore.Get()) {
        core->IAmGone.Subscribe(this, &BallSounds::StopRollSound);
        core->IAmDead.Subscribe(this, &BallSounds::StopRollSound);
        _watched = core;
    }
}

void BallSounds::Begin() {
    SceneObject::Begin();
    // Sets the stored surface and the global parameter together, so that both start from the same
    // value.
    ChangeRollSurface(DefaultSurface);
}

void BallSounds::Deactivate() {
    SceneObject::Deactivate();
    // Stop comes before Release because the handle is needed to stop the sound, and clearing it
    // afterwards keeps later calls from reaching a released instance.
    for (tw::EventInstance* e : {&_rollInstance, &_dragInstance}) {
        e->Stop(tw::StopMode::Immediate);
        e->Release();
        *e = {};
    }
    if (::BallObj* ball = _heard.Get()) ball->BallHit.Unsubscribe(this, &BallSounds::PlayHitSound);
    if (::BallCore* core = _watched.Get()) {
        core->IAmGone.Unsubscribe(this, &BallSounds::StopRollSound);
        core->IAmDead.Unsubscribe(this, &BallSounds::StopRollSound);
    }
    _heard.Reset();
    _watched.Reset();
}

void BallSounds::PlayHitSound(float speed, bool haptic) {
    // The pulse comes before the sound checks, so hits are still felt with sounds switched off.
    if (haptic) Pulse(speed, _currentSurface);
    if (!SoundsOn()) return;
    const ::BallSoundManager* events = BallSoundManager.Get();
    tw::AudioSystem* audio = tw::AudioSystem::Current();
    if (!audio || !events || !events->HitSoundOn) return;
    _hitInstance = audio->CreateInstance(events->BallHit);
    // Both parameters are set before Start so that the knock begins with this hit's surface and
    // speed, not the previous one's.
    LevelSounds::SetGlobal(_impactSurfaceId, static_cast<float>(_currentSurface));
    LevelSounds::SetGlobal(_impactSpeedId, ImpactVelocity(speed));
    // Plays out by itself.
    _hitInstance.Start();
    _hitInstance.Release();
}

void BallSounds::Pulse(float speed, int type) {
    // A hit of speed 0.5 on surface type 2 becomes PlayHaptic(0.35, 3.0).
    if (HapticPrompter* haptics = _haptics.Get()) haptics->PlayHaptic(speed * 0.7f, PulseFrequency(type));
}

void BallSounds::ChangeRollSurface(int surfaceType) {
    _currentSurface = surfaceType;
    LevelSounds::SetGlobal(_rollSurfaceId, static_cast<float>(surfaceType));
}

void BallSounds::SetRollSpeed(float speed) {
    LevelSounds::SetGlobal(_rollSpeedId, speed);
}

void BallSounds::StartRollSound() {
    if (SoundsOn()) _rollInstance.Start();
}

void BallSounds::StopRollSound() {
    if (SoundsOn()) _rollInstance.Stop(tw::StopMode::Immediate);
}

void BallSounds::MuteRoll(bool muted) {
    LevelSounds::SetGlobal(_ballMutedId, muted ? 1.0f : 0.0f);
}

void BallSounds::Reflect(tw::TypeBuilder<BallSounds>& type) {
    type.Base<SceneObject>()
        .Field("BallObj", &BallSounds::BallObj)
        .Field("BallSoundManager", &BallSounds::BallSoundManager)
        .Field("DefaultSurface", &BallSounds::DefaultSurface)
        .Method("ChangeRollSurface", &BallSounds::ChangeRollSurface)
        .Method("MuteRoll", &BallSounds::MuteRoll)
        .Method("StartRollSound", &BallSounds::StartRollSound)
        .Method("StopRollSound", &BallSounds::StopRollSound);
}

TW_REGISTER_COMPONENT(BallSounds)

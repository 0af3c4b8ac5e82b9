/*
 * Puts playback for the derived sounds behind one gate, combining the mute state sampled in
 * Activate with the level's active state.
 */
#include "audio/BespokeSound.h"

#include "audio/LevelSounds.h"
#include "level/SceneCore.h"
#include "platform/audio/AudioEmitter.h"

void BespokeSound::Activate() {
    Interactable::Activate();
    _muted = !LevelSounds::On(*this);
}

void BespokeSound::PlayEmitterSound(tw::AudioEmitter* emitter) {
    const ::SceneCore* hub = SceneCore.Get();
    // A missing hub counts as an inactive level. Refused plays are not counted in _timesPlayed.
    if (!emitter || !hub || !hub->IsActive || _muted) return;
    ++_timesPlayed;
    emitter->Play();
}

// Not gated, so a sound can be stopped even after the level has gone inactive.
void BespokeSound::StopEmitterSound(tw::AudioEmitter* emitter) {
    if (emitter) emitter->Stop();
}

void BespokeSound::PlayEventSound(const std::string& name) {
    if (!_muted) LevelSounds::PlayOneShot(name);
}

bool BespokeSound::IsPlaying(const tw::Ref<tw::AudioEmitter>& emitter) {
    const tw::AudioEmitter* e = emitter.Get();
    return e && e->IsPlaying();
}

void BespokeSound::Reflect(tw::TypeBuilder<BespokeSound>& type) {
    type.Base<Interactable>();
}

TW_REGISTER_COMPONENT(BespokeSound)

/*
 * Plays one emitter's sound on request, leaving the playing itself to PlayEmitterSound and
 * exposing the call by name through reflection.
 */
#include "audio/NotchSounds.h"

#include "platform/audio/AudioEmitter.h"

void NotchSounds::PlayClickSound() {
    PlayEmitterSound(Emitter.Get());
}

void NotchSounds::Reflect(tw::TypeBuilder<NotchSounds>& type) {
    type.Base<BespokeSound>()
        .Field("Emitter", &NotchSounds::Emitter)
        .Method("PlayClickSound", &NotchSounds::PlayClickSound);
}

TW_REGISTER_COMPONENT(NotchSounds)

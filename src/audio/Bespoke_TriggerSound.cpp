/*
 * Polls the M key on each update and plays through PlayEmitterSound, so muting and an inactive
 * level still silence it.
 */
#include "audio/Bespoke_TriggerSound.h"

#include "platform/audio/AudioEmitter.h"
#include "platform/input/Input.h"

void Bespoke_TriggerSound::CommenceUpdate() {
    BespokeSound::CommenceUpdate();
    if (tw::Input::GetKeyDown(tw::Key::M)) PlayEmitterSound(HeadSound_Down.Get());
}

void Bespoke_TriggerSound::Reflect(tw::TypeBuilder<Bespoke_TriggerSound>& type) {
    type.Base<BespokeSound>().Field("HeadSound_Down", &Bespoke_TriggerSound::HeadSound_Down);
}

TW_REGISTER_COMPONENT(Bespoke_TriggerSound)

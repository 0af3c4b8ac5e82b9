/*
 * Sends each tap through PlayEmitterSound, which ignores a null emitter, so after the error logged
 * in Prepare taps simply stay silent.
 */
#include "audio/BespokePulse.h"

#include "platform/audio/AudioEmitter.h"
#include "platform/os/Log.h"

void BespokePulse::Prepare() {
    BespokeSound::Prepare();
    if (!Emitter) tw::Log::Error("<color=red>ASSIGN EMITTER</color>");
}

void BespokePulse::OnTap() {
    PlayEmitterSound(Emitter.Get());
}

void BespokePulse::Reflect(tw::TypeBuilder<BespokePulse>& type) {
    type.Base<BespokeSoundOnInput>().Field("Emitter", &BespokePulse::Emitter);
}

TW_REGISTER_COMPONENT(BespokePulse)

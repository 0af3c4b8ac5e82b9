/*
 * Writes the parameter straight to the emitter, bypassing the base class's mute and level checks,
 * and starts no sound itself. Without an emitter, taps and releases do nothing.
 */
#include "audio/BespokeParam.h"

#include "input/InputSource.h"
#include "platform/audio/AudioEmitter.h"

void BespokeParam::OnTap() {
    if (tw::AudioEmitter* e = Emitter.Get()) e->SetParameter(ParamName, 1.0f);
}

void BespokeParam::OnRelease() {
    if (tw::AudioEmitter* e = Emitter.Get()) e->SetParameter(ParamName, 0.0f);
}

void BespokeParam::Reflect(tw::TypeBuilder<BespokeParam>& type) {
    type.Base<BespokeSoundOnInput>()
        .Field("Input", &BespokeParam::Input)
        .Field("ParamName", &BespokeParam::ParamName)
        .Field("Emitter", &BespokeParam::Emitter);
}

TW_REGISTER_COMPONENT(BespokeParam)

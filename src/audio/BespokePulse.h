#pragma once
#include "audio/BespokeSoundOnInput.h"

// Plays its emitter on every tap.
class BespokePulse : public BespokeSoundOnInput {
public:
    tw::Ref<tw::AudioEmitter> Emitter;

    void Prepare() override;
    void OnTap() override;

    static void Reflect(tw::TypeBuilder<BespokePulse>& type);
};

#pragma once
#include "audio/BespokeSound.h"

// A development trigger: plays HeadSound_Down whenever the M key goes down.
class Bespoke_TriggerSound : public BespokeSound {
public:
    tw::Ref<tw::AudioEmitter> HeadSound_Down;

    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<Bespoke_TriggerSound>& type);
};

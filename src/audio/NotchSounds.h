#pragma once
#include "audio/BespokeSound.h"

// The stopwatch dial's click: PlayClickSound() plays the emitter (called by authored animation events
// as the notches pass).
class NotchSounds : public BespokeSound {
public:
    tw::Ref<tw::AudioEmitter> Emitter;

    void PlayClickSound();

    static void Reflect(tw::TypeBuilder<NotchSounds>& type);
};

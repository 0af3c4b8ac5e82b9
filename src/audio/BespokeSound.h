#pragma once
#include <string>

#include "level/Interactable.h"

namespace tw {
class AudioEmitter;
}

// Base of the contraptions' own sounds, played on pre-placed emitters. The sounds switch is sampled at
// each activation: a level activated with sounds off stays silent until it is activated again.
class BespokeSound : public Interactable {
public:
    void Activate() override;

    // Plays the emitter while the level is active and sounds were on at activation.
    void PlayEmitterSound(tw::AudioEmitter* emitter);
    void StopEmitterSound(tw::AudioEmitter* emitter);
    // Plays the event once at the world origin, unless muted.
    void PlayEventSound(const std::string& name);
    int TimesPlayed() const { return _timesPlayed; }
    bool Muted() const { return _muted; }

    static void Reflect(tw::TypeBuilder<BespokeSound>& type);

protected:
    static bool IsPlaying(const tw::Ref<tw::AudioEmitter>& emitter);

    bool _muted = false;
    int _timesPlayed = 0;
};

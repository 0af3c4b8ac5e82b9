#pragma once
#include <string>

#include "audio/Prompter.h"
#include "platform/audio/EventInstance.h"

namespace tw {
class AudioEmitter;
}

// The gate of every sound effect (the sounds switch), and the two long global loops: the ambience that
// fills the silence when the music is off, and the results clock's ticking.
class SoundPrompter : public Prompter {
public:
    tw::EventInstance AmbientInstance;
    tw::EventInstance ClockLoopInstance;

    void PreInit() override;
    // Once, at the world origin, when sounds are on.
    virtual void PlaySound(const std::string& name);
    // Tells a pre-placed emitter to play, when sounds are on.
    virtual void PlaySound(tw::AudioEmitter* emitter);
    // Starts the ambience when `on`, the core music is off and sounds are on; otherwise fades it out.
    void Ambify(bool on);
    // Starts the clock loop when sounds are on and `state`; otherwise fades it out.
    virtual void PlayClockLoop(bool state);
    void Mute(bool mute) override;
    void SavePrefs();

    static void Reflect(tw::TypeBuilder<SoundPrompter>& type);

protected:
    void OnDestroy() override;
};

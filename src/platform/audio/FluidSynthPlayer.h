#pragma once
#include <filesystem>
#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace tw {

// FluidSynth with the General MIDI soundfont, rendered by the mixer. Created and loaded on one thread
// (the engine's loader) before the mixer starts; afterwards only the mixer's thread touches it (its
// thread-safe API is switched off, so nothing in it takes a lock). Each of the 16 MIDI channels renders into
// its own stereo pair, so the mixer can give the music channels their effects and each instrument sound its
// own level and pan.
class FluidSynthPlayer {
public:
    static constexpr int kChannels = 16;
    static constexpr int kFirstEffectChannel = 10;  // 0..9 music (9 drums), 10..15 instrument sounds

    FluidSynthPlayer() = default;
    ~FluidSynthPlayer();
    FluidSynthPlayer(const FluidSynthPlayer&) = delete;
    FluidSynthPlayer& operator=(const FluidSynthPlayer&) = delete;

    // False (and logged) when the soundfont cannot be loaded; the player then stays silent.
    bool Create(float sampleRate, const std::filesystem::path& soundFont, int polyphony = 128);
    bool Ready() const { return synth_ != nullptr && sfont_ >= 0; }

    // Mixer thread only from here on.
    void NoteOn(int channel, int key, int velocity);
    void NoteOff(int channel, int key);
    void SetInstrument(int channel, int bank, int program, bool drums);
    void ControlChange(int channel, int controller, int value);
    void AllNotesOff(int channel);
    void AllSoundOff(int channel);
    // Replaces the 2 * kChannels buffers (left, right per channel) with `frames` new samples.
    void Render(int frames, float* const* channelBuffers);
    int ActiveVoices() const;

    // The soundfont named by a bank ("sounds/sf2/TimGM6mb.sf2"), searched in $XDG_DATA_HOME and
    // $XDG_DATA_DIRS (default /usr/local/share:/usr/share); an absolute path is taken as it is.
    static std::filesystem::path FindSoundFont(const std::string& name);

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int sfont_ = -1;
};

}  // namespace tw

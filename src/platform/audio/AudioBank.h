#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioTypes.h"

namespace tw {

// The authored sound content: global parameters, event descriptions by path, music tracks. Loaded once on
// the main thread before the mixer starts, immutable afterwards, so the mixer reads it without locks.
// The file format is described in docs/audio.md.

constexpr int kMaxGlobalParameters = 64;
constexpr int kMaxLocalParameters = 8;
constexpr int kTicksPerBeat = 480;
// What a music track may ask for; beyond these a track is refused (its length in ticks stays far inside
// 32 bits, and the notes of one track inside a few megabytes).
constexpr int kMaxBars = 10000;
constexpr int kMaxBeatsPerBar = 64;
constexpr float kMinTempo = 1.0f, kMaxTempo = 1000.0f;  // beats a minute
constexpr size_t kMaxTrackEvents = size_t{1} << 20;

// A parameter named by a modulation or condition, resolved at load: an instance's own parameter or a
// global one.
struct AudioParamRef {
    int16_t global = -1;
    int8_t local = -1;
    bool IsValid() const { return global >= 0 || local >= 0; }
};

enum class AudioModTarget : uint8_t { Gain, Pitch, Cutoff, Q, Wet, Bits, Hold };

// Multiplies its target by a piecewise-linear curve of the parameter (clamped at the ends).
struct AudioModulation {
    AudioParamRef param;
    AudioModTarget target = AudioModTarget::Gain;
    std::vector<float> xs, ys;
    float Evaluate(float x) const;
};

// Plays a layer only while the parameter lies in [min, max] at the moment the layer is triggered.
struct AudioCondition {
    AudioParamRef param;
    float min = 0.0f, max = 0.0f;
};

enum class Waveform : uint8_t { Sine, Square, Saw, Triangle, Noise };
enum class AudioFilterType : uint8_t { None, Lowpass, Highpass, Bandpass };

// The engine's own small synthesiser voice: an oscillator (optionally frequency-modulated) or noise, a
// pitch sweep, an AHDSR envelope and a state-variable filter. Frequencies in Hz, times in seconds.
struct SynthPatch {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;
    float frequencyEnd = 0.0f;  // 0: no sweep
    float glide = 0.0f;         // seconds of the exponential sweep to frequencyEnd
    float attack = 0.002f, hold = 0.0f, decay = 0.1f, sustain = 0.0f, release = 0.05f;
    float fmRatio = 0.0f, fmIndex = 0.0f, fmDecay = 0.0f;  // modulator frequency ratio, depth, depth decay
    AudioFilterType filter = AudioFilterType::None;
    float cutoff = 20000.0f;
    float cutoffEnd = 0.0f;  // 0: fixed; else swept over the attack + hold + decay
    float q = 0.707f;
    float gain = 0.5f;
    float pan = 0.0f;  // -1 left .. 1 right
};

// Notes of a General MIDI instrument played through the soundfont. Times in seconds from the layer start.
struct NoteStep {
    float time = 0.0f, length = 0.1f;
    uint8_t key = 60, velocity = 100;
};
struct PhraseEvent {
    float time = 0.0f;
    uint8_t on = 0, key = 0, velocity = 0;
};
struct NotePhrase {
    uint8_t program = 0, bank = 0;
    bool drums = false;
    std::vector<NoteStep> notes;
    std::vector<PhraseEvent> events;  // the notes as on/off events by time, offs first at equal times
    float Length() const;
};

struct AudioLayer {
    enum class Kind : uint8_t { Synth, Notes } kind = Kind::Synth;
    SynthPatch synth;
    NotePhrase phrase;
    float delay = 0.0f;   // seconds after the instance starts
    float repeat = 0.0f;  // > 0: triggered again every `repeat` seconds while the instance plays
    bool hasCondition = false;
    AudioCondition when;
    std::vector<AudioModulation> mods;  // Gain, Pitch, Cutoff, Q
};

// An insert on an instance's output, each property scaled by its modulations.
struct AudioEffect {
    enum class Type : uint8_t { Lowpass, Highpass, Crush, Gain } type = Type::Lowpass;
    float cutoff = 20000.0f, q = 0.707f, bits = 16.0f, hold = 1.0f, wet = 1.0f, gain = 1.0f;
    std::vector<AudioModulation> mods;
};

struct MidiEvent {
    uint32_t tick = 0;
    uint8_t on = 0;  // 0 note off, 1 note on
    uint8_t channel = 0, key = 0, velocity = 0;
};
struct TrackMarker {
    uint32_t tick = 0;
    std::string name;
};
struct TrackInstrument {
    uint8_t channel = 0, program = 0, bank = 0, volume = 100, pan = 64;
    bool drums = false;
};

// Sequenced note data of one music track: loops over `lengthTicks`.
struct MusicTrackData {
    std::string name;
    std::string file;
    float bpm = 120.0f;
    int beatsPerBar = 4, beatUnit = 4;
    uint32_t lengthTicks = 0;
    std::vector<MidiEvent> events;  // by tick, note-offs before note-ons at the same tick
    std::vector<TrackMarker> markers;
    std::vector<TrackInstrument> instruments;
};

struct MusicChoice {
    float value = 0.0f;  // value of the select parameter that chooses the track
    int track = 0;       // index into AudioBank::tracks
};

struct EventDescription {
    std::string path;
    float volume = 1.0f;
    bool loop = false;
    bool spatial = false;
    float minDistance = 0.5f, maxDistance = 5.0f;  // metres: full level inside min, silent beyond max
    float fadeOut = 0.25f;                         // seconds of a stop that allows fading out
    std::vector<std::string> localParams;
    std::vector<float> localDefaults;
    std::vector<AudioLayer> layers;
    std::vector<AudioModulation> mods;  // Gain (instance level) and Pitch (every layer)
    std::vector<AudioEffect> effects;
    // Music: tracks chosen by a parameter, switched on the next bar.
    std::vector<MusicChoice> tracks;
    AudioParamRef select;
    bool IsMusic() const { return !tracks.empty(); }
    bool UsesInstruments() const;
    int FindLocal(std::string_view name) const;
};

struct GlobalParameterDesc {
    std::string name;
    float min = 0.0f, max = 1.0f, value = 0.0f;
};

class AudioBank {
public:
    // Reads a bank file and the track files it names. Bad data is logged with the file and the field;
    // a faulty event or track is left out and the rest loads. False when the file itself is unusable.
    bool Load(const std::filesystem::path& file);
    // For tests and tools: loads from JSON text, resolving track files against `folder`.
    bool LoadText(std::string_view json, const std::filesystem::path& folder, std::string_view sourceName);

    const EventDescription* FindEvent(std::string_view path) const;
    int FindEventIndex(std::string_view path) const;
    ParameterId FindParameter(std::string_view name) const;

    std::string soundFont;  // searched in the XDG data folders ("sounds/sf2/TimGM6mb.sf2")
    std::vector<GlobalParameterDesc> parameters;
    std::vector<EventDescription> events;  // sorted by path
    std::vector<MusicTrackData> tracks;
};

// Reads the note notation of tracks and phrases: one token per step, "." a rest, "-" holds the previous
// step's notes one more step, "c4" / "f#3" / "bb2" / "60" a note (middle C is c4 = 60), drum names
// ("kick", "snare", "hat", ...), "+" joins a chord ("c4+e4+g4"), a trailing "!" accents and "?" softens,
// "|" separates bars for the reader and counts nothing. Returns false with a message on a bad token.
struct ParsedStep {
    uint8_t keys[8];
    uint8_t count = 0;
    int steps = 1;  // length in steps, holds included
    int start = 0;  // step index
    int velocityOffset = 0;
};
bool ParseNoteSequence(std::string_view text, std::vector<ParsedStep>& out, int& totalSteps,
                       std::string& error);

}  // namespace tw

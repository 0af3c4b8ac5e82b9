#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioCommand.h"
#include "platform/audio/FluidSynthPlayer.h"
#include "platform/audio/MusicSequencer.h"
#include "platform/audio/SpscQueue.h"
#include "platform/audio/SvfFilter.h"
#include "platform/audio/SynthVoice.h"

namespace tw {

class AudioSystem;

// The mixer: runs on the audio device's thread (or on the main thread when a manual device is pumped).
// Everything it needs is allocated when it is built; Render allocates nothing, takes no lock, logs nothing
// and touches no file. It learns what to do only from the command queue and reports back only through
// the shared slots' atomics and the reply queue.
class AudioMixer {
public:
    static constexpr int kSlice = 64;  // frames mixed at a time; events land on slice boundaries
    static constexpr int kMaxLayers = 12;
    static constexpr int kMaxEffects = 4;

    AudioMixer(const AudioBank& bank, float sampleRate, FluidSynthPlayer* synth, AudioSystem* owner);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Before the mixer first renders: the instrument voices and the music, once their soundfont is loaded.
    void AttachSynth(FluidSynthPlayer* synth) { synth_ = synth && synth->Ready() ? synth : nullptr; }

    // Mixer thread: fills `frames` interleaved stereo float samples.
    void Render(float* out, int frames);

    float SampleRate() const { return rate_; }
    uint64_t SamplePosition() const { return position_.load(std::memory_order_acquire); }
    uint64_t MixesStarted() const { return mixesStarted_.load(); }
    uint64_t MixesCompleted() const { return mixesCompleted_.load(); }
    bool Suspended() const { return suspendedFlag_.load(std::memory_order_acquire); }

    SpscQueue<AudioCommand, 8192> commands;
    SpscQueue<AudioReply, 2048> replies;
    std::array<AudioSharedSlot, kMaxInstances> shared;

    // For the benchmark and tests: voices sounding now (mixer thread view, read it between renders).
    int ActiveVoiceCount() const;

private:
    struct EffectState {
        SvfFilter l, r;
        float held[2] = {0, 0};
        int holdCount = 0;
        float cutoff = 20000.0f, q = 0.707f, bits = 16.0f, hold = 1.0f, wet = 1.0f, gain = 1.0f;
        bool primed = false;
    };
    struct PhrasePlay {
        uint64_t start = 0;
        uint32_t next = 0;
        bool active = false;
    };
    struct Instance {
        uint32_t generation = 0;
        const EventDescription* desc = nullptr;
        PlaybackState state = PlaybackState::Stopped;
        bool released = false;
        bool created = false;
        float volume = 1.0f;
        float locals[kMaxLocalParameters] = {};
        glm::vec3 position{0.0f};
        uint64_t startedAt = 0;
        uint64_t nextTrigger[kMaxLayers] = {};
        bool layerDone[kMaxLayers] = {};
        PhrasePlay phrases[kMaxLayers];
        int channel = -1;
        uint64_t quietAfter = 0;  // instrument notes have rung out by this sample
        float fade = 1.0f, fadeStep = 0.0f;
        float gain = 0.0f;  // smoothed output gain
        float panL = 1.0f, panR = 1.0f;
        bool gainPrimed = false;
        EffectState fx[kMaxEffects];
        MusicSequencer music;
        uint32_t noiseSeed = 1;
    };

    class Timeline;

    void ProcessCommands();
    void Apply(const AudioCommand& c);
    Instance* Valid(uint32_t slot, uint32_t generation);
    void StartInstance(uint32_t slot, Instance& in, uint64_t at);
    void Finish(uint32_t slot, Instance& in, bool immediate, bool report);
    void BeginStopping(uint32_t slot, Instance& in);
    void Advance(uint32_t slot, Instance& in, uint64_t at, int frames);
    void TriggerLayer(uint32_t slot, Instance& in, int layer, int offset);
    void MixInstance(uint32_t slot, Instance& in, int frames);
    float Param(const Instance& in, const AudioParamRef& ref) const;
    float Modulated(const Instance& in, const std::vector<AudioModulation>& mods,
                    AudioModTarget target) const;
    int AcquireChannel(uint32_t slot);
    const MusicTrackData* SelectedTrack(const Instance& in) const;
    void SetState(uint32_t slot, Instance& in, PlaybackState s);
    void Reply(const AudioReply& r);

    const AudioBank& bank_;
    float rate_;
    FluidSynthPlayer* synth_;
    AudioSystem* owner_;
    std::array<Instance, kMaxInstances> instances_;
    std::array<uint16_t, kMaxInstances> active_{};  // slots that are starting, playing or stopping
    int activeCount_ = 0;
    std::array<SynthVoice, kMaxVoices> voices_;
    uint64_t voiceSerial_ = 0;
    float globals_[kMaxGlobalParameters] = {};
    glm::vec3 attenuation_{0.0f}, listener_{0.0f}, listenerRight_{1.0f, 0.0f, 0.0f};
    int channelOwner_[FluidSynthPlayer::kChannels];  // instrument channels: owning slot, -1 free
    int musicOwner_ = -1;
    bool suspended_ = false;
    std::atomic<bool> suspendedFlag_{false};
    uint64_t pos_ = 0;
    std::atomic<uint64_t> position_{0};
    std::atomic<uint64_t> mixesStarted_{0}, mixesCompleted_{0};
    uint32_t appliedSerial_[kMaxInstances] = {};
    alignas(64) float channelBuf_[2 * FluidSynthPlayer::kChannels][kSlice];
    float* channelPtr_[2 * FluidSynthPlayer::kChannels];
    alignas(64) float busL_[kSlice], busR_[kSlice];
    alignas(64) float masterL_[kSlice], masterR_[kSlice];
    float layerGain_[kMaxLayers], layerPitch_[kMaxLayers], layerCutoff_[kMaxLayers], layerQ_[kMaxLayers];
    uint32_t replyDrops_ = 0;
};

}  // namespace tw

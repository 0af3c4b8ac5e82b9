#pragma once
#include <cstdint>

#include "platform/audio/AudioBank.h"
#include "platform/audio/SvfFilter.h"

namespace tw {

// One sounding note of the engine's own synthesiser (a SynthPatch). Lives in the mixer's fixed pool; its
// Render adds into a stereo slice and allocates nothing.
class SynthVoice {
public:
    void Start(const SynthPatch& patch, float sampleRate, uint32_t noiseSeed, int startOffset,
               bool sustainForever);
    // Enters the release stage (or ends a voice that is not yet audible).
    void Release();
    void Kill() { stage_ = Stage::Idle; }
    bool Active() const { return stage_ != Stage::Idle; }
    bool Releasing() const { return stage_ == Stage::Release; }
    float Level() const { return env_; }

    // Adds `frames` samples into left/right, with the layer's current modulations: gain and pitch as
    // factors, cutoff and q as factors of the patch's.
    void Render(float* left, float* right, int frames, float gain, float pitch, float cutoffScale,
                float qScale);

    // The owner (instance slot and generation) and the layer that started it.
    uint32_t ownerSlot = 0, ownerGeneration = 0;
    uint16_t layer = 0;
    uint64_t startSerial = 0;

private:
    enum class Stage : uint8_t { Idle, Waiting, Attack, Hold, Decay, Sustain, Release };
    float Oscillator(float phaseOffset);

    const SynthPatch* patch_ = nullptr;
    Stage stage_ = Stage::Idle;
    float rate_ = 48000.0f;
    int wait_ = 0;
    bool sustainForever_ = false;
    float env_ = 0.0f, envStep_ = 0.0f;
    int stageLeft_ = 0;
    float phase_ = 0.0f, modPhase_ = 0.0f;
    float freq_ = 440.0f, freqMul_ = 1.0f;
    int glideLeft_ = 0;
    float fmIndex_ = 0.0f, fmIndexMul_ = 1.0f;
    float cutoff_ = 20000.0f, cutoffMul_ = 1.0f;
    int sweepLeft_ = 0;
    uint32_t noise_ = 1;
    SvfFilter filter_;
};

}  // namespace tw

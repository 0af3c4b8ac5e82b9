/*
 * Renders one synthesiser note sample by sample: envelope, oscillator with optional frequency
 * modulation, filter, then gain and pan into the caller's buffers. Start copies the patch's
 * starting values and precomputes per-sample factors for glide, modulation decay and cutoff sweep.
 * Render moves the voice through its stages and keeps all progress in members, so a note runs on
 * across slices of any length. The patch is held by pointer and must outlive the sounding voice.
 */
#include "platform/audio/SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw {

namespace {
int Samples(float seconds, float rate) {
    // Rounds to the nearest sample, so 0.01 s at 48000 Hz is 480; negative times count as zero.
    return std::max(0, static_cast<int>(seconds * rate + 0.5f));
}
}  // namespace

void SynthVoice::Start(const SynthPatch& patch, float sampleRate, uint32_t noiseSeed, int startOffset,
                       bool sustainForever) {
    patch_ = &patch;
    rate_ = sampleRate;
    wait_ = std::max(0, startOffset);
    sustainForever_ = sustainForever;
    stage_ = Stage::Waiting;
    env_ = 0.0f;
    phase_ = modPhase_ = 0.0f;
    freq_ = patch.frequency;
    glideLeft_ = 0;
    freqMul_ = 1.0f;
    if (patch.frequencyEnd > 0.0f && patch.glide > 0.0f) {
        glideLeft_ = std::max(1, Samples(patch.glide, rate_));
        // An equal ratio per sample gives a glide that is even in pitch. From 440 to 220 Hz over
        // 24000 samples, each step multiplies by 0.5^(1/24000).
        freqMul_ = std::pow(patch.frequencyEnd / patch.frequency, 1.0f / static_cast<float>(glideLeft_));
    }
    fmIndex_ = patch.fmIndex;
    // fmDecay is a time constant: after that many seconds the index has fallen to about 37% of its
    // start.
    fmIndexMul_ = patch.fmDecay > 0.0f ? std::exp(-1.0f / (patch.fmDecay * rate_)) : 1.0f;
    cutoff_ = patch.cutoff;
    cutoffMul_ = 1.0f;
    sweepLeft_ = 0;
    if (patch.cutoffEnd > 0.0f) {
        // The sweep spans attack, hold and decay, so the cutoff reaches its end value about when
        // sustain begins.
        sweepLeft_ = std::max(1, Samples(patch.attack + patch.hold + patch.decay, rate_));
        cutoffMul_ = std::pow(patch.cutoffEnd / patch.cutoff, 1.0f / static_cast<float>(sweepLeft_));
    }
    // The noise generator would stay at zero forever from a zero seed, so another value replaces
    // it.
    noise_ = noiseSeed ? noiseSeed : 0x9e3779b9u;
    filter_.Reset();
}

void SynthVoice::Release() {
    if (stage_ == Stage::Idle || stage_ == Stage::Release) return;
    if (stage_ == Stage::Waiting || env_ <= 0.0f) {
        stage_ = Stage::Idle;
        return;
    }
    stageLeft_ = std::max(1, Samples(patch_->release, rate_));
    // Falls from the current level, not from full, so a release during the attack makes no jump. A
    // level of 0.5 over 100 samples drops 0.005 each.
    envStep_ = -env_ / static_cast<float>(stageLeft_);
    stage_ = Stage::Release;
}

float SynthVoice::Oscillator(float phaseOffset) {
    float p = phase_ + phaseOffset;
    // Brings the phase back into [0, 1) even when modulation has pushed it below zero.
    p -= std::floor(p);
    switch (patch_->wave) {
        case Waveform::Sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * p);
        case Waveform::Square:
            return p < 0.5f ? 0.7f : -0.7f;
        case Waveform::Saw:
            return 2.0f * p - 1.0f;
        case Waveform::Triangle:
            return 4.0f * std::fabs(p - 0.5f) - 1.0f;
        case Waveform::Noise: {
            // An xorshift step; read as signed and scaled, the result lies between -1 and 1.
            noise_ ^= noise_ << 13;
            noise_ ^= noise_ >> 17;
            noise_ ^= noise_ << 5;
            return static_cast<float>(static_cast<int32_t>(noise_)) * (1.0f / 2147483648.0f);
        }
    }
    return 0.0f;
}

void SynthVoice::Render(float* left, float* right, int frames, float gain, float pitch, float cutoffScale,
                        float qScale) {
    if (stage_ == Stage::Idle) return;
    const SynthPatch& p = *patch_;
    const bool filtered = p.filter != AudioFilterType::None;
    const float pan = std::clamp(p.pan, -1.0f, 1.0f);
    // Equal-power pan: the centre gives both sides about 0.707, full left gives 1 and 0.
    const float gl = gain * p.gain * std::sqrt(0.5f * (1.0f - pan));
    const float gr = gain * p.gain * std::sqrt(0.5f * (1.0f + pan));
    float lastCutoff = -1.0f;
    for (int i = 0; i < frames; ++i) {
        if (stage_ == Stage::Waiting) {
            // The wait carries over between calls; a count of 3 skips three samples and starts the
            // attack on the fourth.
            if (wait_-- > 0) continue;
            stage_ = Stage::Attack;
            stageLeft_ = std::max(1, Samples(p.attack, rate_));
            envStep_ = 1.0f / static_cast<float>(stageLeft_);
        }
        // Envelope stages advance per sample; each stage knows its remaining length.
        switch (stage_) {
            case Stage::Attack:
                env_ += envStep_;
                if (--stageLeft_ <= 0) {
                    env_ = 1.0f;
                    stage_ = Stage::Hold;
                    stageLeft_ = Samples(p.hold, rate_);
                }
                break;
            case Stage::Hold:
                // A hold of zero length still passes one sample here at full level.
                if (--stageLeft_ <= 0) {
                    stage_ = Stage::Decay;
                    stageLeft_ = std::max(1, Samples(p.decay, rate_));
                    envStep_ = (p.sustain - 1.0f) / static_cast<float>(stageLeft_);
                }
                break;
            case Stage::Decay:
                env_ += envStep_;
                if (--stageLeft_ <= 0) {
                    env_ = p.sustain;
                    // With no sustain level the note ends after its decay and needs no Release
                    // call.
                    if (p.sustain <= 0.0f) {
                        stage_ = Stage::Idle;
                        return;
                    }
                    stage_ = Stage::Sustain;
                    // A one-shot voice goes straight on to its release, starting from the sustain
                    // level.
                    if (!sustainForever_) Release();
                }
                break;
            case Stage::Sustain:
                break;
            case Stage::Release:
                env_ += envStep_;
                if (--stageLeft_ <= 0) {
                    env_ = 0.0f;
                    stage_ = Stage::Idle;
                    return;
                }
                break;
            default:
                break;
        }
        // Coefficients need a tangent, so they are refreshed every 16 samples and only if the
        // cutoff moved. The -1 set before the loop forces a refresh at the start of each call,
        // which also picks up a new qScale.
        if (filtered && (i & 15) == 0) {
            const float c = cutoff_ * cutoffScale;
            if (c != lastCutoff) {
                filter_.SetCutoff(c, p.q * qScale, rate_);
                lastCutoff = c;
            }
        }
        float fm = 0.0f;
        if (p.fmIndex > 0.0f && p.fmRatio > 0.0f) {
            // The index is in radians and the oscillator's phase in cycles, hence the division: an
            // index of 2 shifts the phase by at most 0.32 cycles.
            fm = fmIndex_ * std::sin(2.0f * std::numbers::pi_v<float> * modPhase_) /
                 (2.0f * std::numbers::pi_v<float>);
            modPhase_ += freq_ * pitch * p.fmRatio / rate_;
            modPhase_ -= std::floor(modPhase_);
            fmIndex_ *= fmIndexMul_;
        }
        float s = Oscillator(fm);
        phase_ += freq_ * pitch / rate_;
        // Wrapping keeps the phase small, so a long note does not lose float precision.
        phase_ -= std::floor(phase_);
        if (glideLeft_ > 0) {
            freq_ *= freqMul_;
            --glideLeft_;
        }
        if (sweepLeft_ > 0) {
            cutoff_ *= cutoffMul_;
            --sweepLeft_;
        }
        if (filtered) {
            const auto f = filter_.Process(s);
            s = p.filter == AudioFilterType::Lowpass    ? f.low
                : p.filter == AudioFilterType::Highpass ? f.high
                                                        : f.band;
        }
        s *= env_;
        left[i] += s * gl;
        right[i] += s * gr;
    }
}

}  // namespace tw

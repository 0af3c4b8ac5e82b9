/*
 * Gives tests an engine that mixes when they pump it, with no sound card involved. A bank comes
 * from the shipped file or from JSON text, RecordingAudio plays it and gathers the output in one
 * growing buffer, and the measuring methods reduce a stretch of that buffer to a single number.
 * Times given to them count from construction, across all earlier runs.
 */
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EventInstance.h"
#include "platform/audio/SvfFilter.h"

namespace tw::test {

inline std::string ContentFile(const std::string& rel) {
    return std::string(TW_SOURCE_DIR) + "/content/" + rel;
}

// An engine on the manual device that records everything it mixes.
struct RecordingAudio {
    // The tap keeps this pointer, so the object has to stay where it was built. A frame is two
    // interleaved floats, hence twice `frames`.
    explicit RecordingAudio(std::shared_ptr<const AudioBank> bank) {
        AudioSystem::Settings s;
        s.manualDevice = true;
        audio = std::make_unique<AudioSystem>(std::move(bank), s);
        audio->SetOutputTap(
            [this](const float* x, int frames) { samples.insert(samples.end(), x, x + 2 * frames); });
    }
    // Flushes the frame's calls and mixes `seconds`.
    void Run(double seconds, double frame = 1.0 / 60.0) {
        // The 1e-9 keeps rounding in t from adding a sliver of a step at the end. The min shortens
        // the last step: 0.04 s runs as two full frames and one of about 0.0067 s.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            audio->Flush();
            audio->Pump(std::min(frame, seconds - t));
        }
        audio->Flush();
    }
    float SampleRate() const { return audio->SampleRate(); }
    size_t Frames() const { return samples.size() / 2; }
    // Root mean square of both channels over [from, to) seconds of what was recorded.
    double Rms(double from = 0, double to = 1e9) const {
        // Both ends are clamped to the recording, which lets the default end of 1e9 mean all of
        // it. An empty stretch gives 0, not a division by zero.
        const size_t a = std::min(Frames(), static_cast<size_t>(from * SampleRate()));
        const size_t b = std::min(Frames(), static_cast<size_t>(to * SampleRate()));
        double sum = 0;
        for (size_t i = 2 * a; i < 2 * b; ++i)
            sum += samples[i] * samples[i];
        return b > a ? std::sqrt(sum / (2.0 * static_cast<double>(b - a))) : 0.0;
    }
    double Peak() const {
        double p = 0;
        for (float x : samples)
            p = std::max(p, static_cast<double>(std::fabs(x)));
        return p;
    }
    // Share of the left channel's energy above `hz` (a 24 dB/octave high-pass), over [from, to) seconds.
    double HighShare(double hz, double from = 0, double to = 1e9) const {
        SvfFilter a, b;
        a.SetCutoff(static_cast<float>(hz), 0.707f, SampleRate());
        // Copied before any sample passes, so both stages share their coefficients and start at
        // rest.
        b = a;
        const size_t i0 = std::min(Frames(), static_cast<size_t>(from * SampleRate()));
        const size_t i1 = std::min(Frames(), static_cast<size_t>(to * SampleRate()));
        double total = 0, high = 0;
        for (size_t i = i0; i < i1; ++i) {
            const float x = samples[2 * i];
            const float h = b.Process(a.Process(x).high).high;
            total += static_cast<double>(x) * x;
            high += static_cast<double>(h) * h;
        }
        return total > 0 ? high / total : 0.0;
    }

    std::unique_ptr<AudioSystem> audio;
    std::vector<float> samples;
};

inline std::shared_ptr<AudioBank> BankFromText(const std::string& json,
                                               const std::string& folder = ContentFile("audio")) {
    auto bank = std::make_shared<AudioBank>();
    bank->LoadText(json, folder, "test bank");
    return bank;
}

inline std::shared_ptr<AudioBank> ShippedBank() {
    auto bank = std::make_shared<AudioBank>();
    bank->Load(ContentFile("audio/bank.json"));
    return bank;
}

// The shipped bank, loaded once for the whole test program.
inline std::shared_ptr<const AudioBank> SharedShippedBank() {
    static const std::shared_ptr<const AudioBank> bank = ShippedBank();
    return bank;
}

// Playing, or starting to.
inline bool Sounding(const EventInstance& e) {
    // Stays Stopped if the call writes nothing, so such an instance counts as not sounding.
    PlaybackState s = PlaybackState::Stopped;
    e.GetPlaybackState(&s);
    return s == PlaybackState::Playing || s == PlaybackState::Starting;
}

}  // namespace tw::test

#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace tw {

// A device without hardware: the loop pumps it with game time and it mixes exactly that much, in buffers
// of the set size, handing each to an optional sink (a WAV file, a test). Output is dropped otherwise.
class ManualAudioDevice final : public AudioDevice {
public:
    using Sink = std::function<void(const float* interleavedStereo, int frames)>;

    ManualAudioDevice(int sampleRate, int bufferFrames) : rate_(sampleRate), frames_(bufferFrames) {}
    bool Start(AudioMixer& mixer) override;
    void Stop() override { mixer_ = nullptr; }
    bool IsManual() const override { return true; }
    void Advance(double seconds) override;
    const char* Name() const override { return "manual"; }

    void SetSink(Sink sink) { sink_ = std::move(sink); }
    uint64_t FramesMixed() const { return mixed_; }

private:
    int rate_, frames_;
    AudioMixer* mixer_ = nullptr;
    Sink sink_;
    double time_ = 0.0;
    uint64_t mixed_ = 0;
    std::vector<float> buffer_;
};

}  // namespace tw

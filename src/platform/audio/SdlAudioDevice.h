#pragma once
#include <cstdint>

#include "platform/audio/AudioDevice.h"

namespace tw {

// The sound card through SDL: float stereo, the mixer called on SDL's audio thread. Cannot run without a
// sound server or card (Start returns false and says why in the log).
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(int sampleRate, int bufferFrames) : rate_(sampleRate), frames_(bufferFrames) {}
    ~SdlAudioDevice() override;
    bool Start(AudioMixer& mixer) override;
    void Stop() override;
    bool IsManual() const override { return false; }
    const char* Name() const override { return "SDL"; }
    // Frees what SDL keeps for the calling thread (its error text), for a thread SDL did not start that
    // has started a device: call it last on that thread.
    static void ReleaseThreadState();

private:
    static void Callback(void* user, uint8_t* stream, int bytes);
    int rate_, frames_;
    uint32_t device_ = 0;
    bool initialised_ = false;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace tw

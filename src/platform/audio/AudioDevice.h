#pragma once
#include <functional>

namespace tw {

class AudioMixer;

// Where the mix goes. A device pulls the mixer on its own thread (SDL) or is pumped by the loop with game
// time (manual), which keeps beats deterministic in tests and headless runs.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False when the device cannot be opened (no sound card): the caller falls back to a manual device.
    virtual bool Start(AudioMixer& mixer) = 0;
    virtual void Stop() = 0;
    // True when the loop must call Advance; the SDL device runs by itself.
    virtual bool IsManual() const = 0;
    // Manual devices: mix `seconds` more of output (rounded to whole samples over time).
    virtual void Advance(double /*seconds*/) {}
    virtual const char* Name() const = 0;
};

}  // namespace tw

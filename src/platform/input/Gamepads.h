#pragma once
#include <cstdint>

namespace tw {

// Rumble on the connected gamepads, for haptics. Without a backend (headless runs, tests) or without a
// gamepad, nothing happens and Rumble returns false.
class Gamepads {
public:
    // Motor strengths 0..1 (low: the heavy motor, high: the light one) for `milliseconds`.
    static bool Rumble(float low, float high, uint32_t milliseconds);
    static int Connected();

    // A backend that drives real pads (SdlInput) installs itself here.
    struct Backend {
        virtual ~Backend() = default;
        virtual bool Rumble(float low, float high, uint32_t milliseconds) = 0;
        virtual int Connected() const = 0;
    };
    static void SetBackend(Backend* backend) { backend_ = backend; }

private:
    static inline Backend* backend_ = nullptr;
};

}  // namespace tw

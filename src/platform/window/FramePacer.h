#pragma once
#include <cstdint>

namespace tw {

// Wall time between frames, and the wait that holds the loop to a target frame rate when the swap does
// not (vsync off, or a target below the display's rate). Sleeps most of the wait and spins the last
// millisecond, so a 30 fps target on a 60 Hz display does not drift.
class FramePacer {
public:
    FramePacer();
    // Waits until 1/targetFps after the previous frame began (no wait when targetFps <= 0), then returns
    // the seconds since the previous call: the frame time to hand to World::Frame.
    double NextFrame(int targetFps);

private:
    uint64_t last_;
    double frequency_;
};

}  // namespace tw

#pragma once
#include <chrono>

namespace tw {

// Holds the loop to a frame period without spinning: the thread sleeps until the next frame is due (the
// swap may already have waited for the display). While the game idles at a long period, input wakes it
// at once, so a tap is answered without waiting for the next slow frame.
class FramePacer {
public:
    FramePacer();
    // Waits until `period` seconds after the previous frame began (no wait when period <= 0), or, with
    // `wakeOnInput`, until an event arrives if that is sooner. Returns the seconds since the previous
    // call: the frame time to hand to World::Frame.
    double NextFrame(double period, bool wakeOnInput = false);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_;
    Clock::time_point due_;
};

}  // namespace tw

#include "platform/window/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

namespace tw {

FramePacer::FramePacer() : last_(Clock::now()), due_(last_) {}

double FramePacer::NextFrame(double period, bool wakeOnInput) {
    if (period > 0.0) {
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        // Frames are due on a steady grid so that a 30 fps target does not drift; a frame more than a
        // period late restarts the grid instead of hurrying to catch up.
        const Clock::time_point now = Clock::now();
        due_ = std::min(due_ + step, last_ + step);
        if (due_ + step < now) due_ = now;
        if (wakeOnInput) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due_ - Clock::now());
            if (left.count() > 1 && SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count()) - 1) == 1)
                due_ = Clock::now();  // an event: the frame is due now
        }
        std::this_thread::sleep_until(due_);
    }
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

}  // namespace tw

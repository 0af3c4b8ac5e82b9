#include "platform/window/FramePacer.h"

#include <SDL.h>

namespace tw {

FramePacer::FramePacer()
    : last_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double FramePacer::NextFrame(int targetFps) {
    if (targetFps > 0) {
        const double period = 1.0 / targetFps;
        for (;;) {
            const double waited = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_;
            const double left = period - waited;
            if (left <= 0.0) break;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    return elapsed;
}

}  // namespace tw

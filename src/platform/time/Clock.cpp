#include "platform/time/Clock.h"

#include <algorithm>

#include "platform/os/Assert.h"

namespace tw {

float Clock::BeginFrame(double elapsedSeconds) {
    double dt = fixedFrameTime_ ? *fixedFrameTime_ : elapsedSeconds;
    dt = std::clamp(dt, 0.0, static_cast<double>(maxDeltaTime_));
    deltaTime_ = static_cast<float>(dt);
    time_ += dt;
    accumulator_ += dt;
    ++frameCount_;
    return deltaTime_;
}

bool Clock::NextFixedStep() {
    // A small tolerance keeps float frame times that are whole multiples of the step from losing a step.
    if (accumulator_ + 1e-9 < fixedDeltaTime_) return false;
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepCount_;
    return true;
}

void Clock::SetFixedDeltaTime(float seconds) {
    TW_ASSERT(seconds > 0.0f);
    fixedDeltaTime_ = seconds;
}

}  // namespace tw

#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

#include "platform/os/Assert.h"

namespace tw {

namespace {
// Float frame times that are whole multiples of the step (0.04 s frames, 0.02 s steps) must give whole
// steps; float rounding of such a multiple is far below a microsecond, a real remainder far above.
constexpr double kStepTolerance = 1e-6;
}  // namespace

float Clock::BeginFrame(double elapsedSeconds) {
    double dt = fixedFrameTime_ ? static_cast<double>(*fixedFrameTime_) : elapsedSeconds;
    if (!(dt >= 0.0) || paused_) dt = 0.0;  // negative, or NaN from a broken timer
    dt = std::min(dt, static_cast<double>(maxDeltaTime_));
    deltaTime_ = static_cast<float>(dt);
    time_ += static_cast<double>(deltaTime_);
    accumulator_ += static_cast<double>(deltaTime_);
    ++frameCount_;
    return deltaTime_;
}

bool Clock::NextFixedStep() {
    const double step = static_cast<double>(fixedDeltaTime_);
    if (accumulator_ + kStepTolerance < step) return false;
    accumulator_ -= step;
    // Rounding of a whole multiple leaves a remainder of nearly nothing; dropping it keeps the count of
    // steps per frame the same for ever instead of letting the rounding pile up into a lost step.
    if (std::abs(accumulator_) < kStepTolerance) accumulator_ = 0.0;
    fixedTime_ += step;
    ++fixedStepCount_;
    return true;
}

void Clock::SetFixedDeltaTime(float seconds) {
    TW_ASSERT(seconds > 0.0f && std::isfinite(seconds));
    fixedDeltaTime_ = seconds;
}

void Clock::SetMaxDeltaTime(float seconds) {
    TW_ASSERT(seconds > 0.0f && std::isfinite(seconds));
    maxDeltaTime_ = seconds;
}

void Clock::SetFixedFrameTime(std::optional<float> seconds) {
    TW_ASSERT(!seconds || (*seconds > 0.0f && std::isfinite(*seconds)));
    fixedFrameTime_ = seconds;
}

double Clock::FrameInterval() const {
    if (fixedFrameTime_ || targetFrameRate_ <= 0) return 0.0;
    return 1.0 / targetFrameRate_;
}

}  // namespace tw

#pragma once
#include <cstdint>
#include <optional>

namespace tw {

// Game time of one world: frame time (capped), the fixed physics step and its accumulator, the target
// frame rate. In fixed-frame-time mode (headless and replay runs) every frame lasts exactly the set time,
// whatever the wall clock says, so runs are reproducible.
class Clock {
public:
    // Starts a frame that lasted `elapsedSeconds` of wall time (negative or not a number counts as 0).
    // Returns the frame time used: the fixed frame time in that mode, and at most MaxDeltaTime.
    float BeginFrame(double elapsedSeconds);
    // True while another fixed step is due this frame; each true consumes one step.
    bool NextFixedStep();

    float DeltaTime() const { return deltaTime_; }
    // Game time at this frame: the sum of every frame time so far, this one included.
    double Time() const { return time_; }
    double FixedTime() const { return fixedTime_; }
    uint64_t FrameCount() const { return frameCount_; }
    uint64_t FixedStepCount() const { return fixedStepCount_; }
    bool InFixedStep() const { return inFixedStep_; }
    void SetInFixedStep(bool v) { inFixedStep_ = v; }

    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float MaxDeltaTime() const { return maxDeltaTime_; }
    void SetMaxDeltaTime(float seconds);
    // Frames per second the loop paces itself to; 0 or less means as fast as presentation allows.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Wall time one frame should take at the target rate, for the loop to wait out; 0 when unpaced or in
    // fixed-frame-time mode (headless and replay runs go as fast as they can).
    double FrameInterval() const;
    // Fixed-frame-time mode: every frame lasts `seconds` (> 0); nullopt returns to wall time.
    void SetFixedFrameTime(std::optional<float> seconds);
    std::optional<float> FixedFrameTime() const { return fixedFrameTime_; }
    // Paused: every frame lasts 0 s, so no fixed step, timer, animation or timed sequence moves on
    // (frames still run, so input and drawing go on). The game pauses while its window is in the background.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }

private:
    float deltaTime_ = 0.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float maxDeltaTime_ = 1.0f / 3.0f;
    int targetFrameRate_ = -1;
    std::optional<float> fixedFrameTime_;
    bool inFixedStep_ = false;
    bool paused_ = false;
};

}  // namespace tw

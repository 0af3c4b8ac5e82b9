/*
 * Checks how frame times are turned into whole fixed steps, and how the clock caps, replaces and
 * paces them. A frame is BeginFrame with the measured seconds, then NextFixedStep until it returns
 * false. With a fixed frame time set, the measured value is ignored and FrameInterval is zero;
 * clearing it with nullopt brings the measured time back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/time/Clock.h"

using tw::Clock;

namespace {

// Steps taken in each of `frames` frames of `frameTime` seconds.
std::vector<int> StepsPerFrame(Clock& clock, double frameTime, int frames) {
    std::vector<int> steps;
    for (int f = 0; f < frames; ++f) {
        clock.BeginFrame(frameTime);
        int n = 0;
        // Each call that returns true takes one due step, so the loop has to run until false or
        // the steps left over would be counted in the next frame.
        while (clock.NextFixedStep())
            ++n;
        steps.push_back(n);
    }
    return steps;
}

// One pairing of frame time and step, in seconds. An expectedPerFrame of -1 marks a frame half as
// long as the step, which has no constant count.
struct StepCase {
    float frameTime;
    float step;
    int expectedPerFrame;
};

TEST(ClockTest, WholeMultiplesOfTheStepGiveTheSameStepsEveryFrame) {
    const StepCase cases[] = {
        {0.02f, 0.02f, 1},         {0.04f, 0.02f, 2},           {0.06f, 0.02f, 3}, {0.1f, 0.02f, 5},
        {1.0f / 30, 1.0f / 60, 2}, {0.05f, 1.0f / 60, 3},       {0.3f, 0.1f, 3},   {0.01f, 0.02f, -1},
        {1.0f / 60, 1.0f / 60, 1}, {1.0f / 120, 1.0f / 60, -1},
    };
    for (const StepCase& c : cases) {
        Clock clock;
        clock.SetFixedDeltaTime(c.step);
        clock.SetFixedFrameTime(c.frameTime);
        // The 0.0 is ignored because a fixed frame time is set. Over 5000 frames, even a small
        // rounding error per frame would add up to a missing or an extra step.
        const std::vector<int> steps = StepsPerFrame(clock, 0.0, 5000);
        if (c.expectedPerFrame >= 0) {
            EXPECT_EQ(steps, std::vector<int>(steps.size(), c.expectedPerFrame))
                << "frame " << c.frameTime << " s, step " << c.step << " s";
        } else {  // half a step per frame: alternately none and one
            for (size_t f = 0; f < steps.size(); ++f)
                ASSERT_EQ(steps[f], static_cast<int>(f % 2))
                    << "frame " << f << " of " << c.frameTime << " s";
        }
    }
}

TEST(ClockTest, RemaindersCarryOverToLaterFrames) {
    Clock clock;
    clock.SetFixedDeltaTime(0.02f);
    // The first 0.03 s gives one step and leaves 0.01 s; the second makes 0.04 s, which is two
    // steps with nothing left. Four frames make 0.12 s, or six steps.
    EXPECT_EQ(StepsPerFrame(clock, 0.03, 4), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(clock.FixedStepCount(), 6u);
    EXPECT_NEAR(clock.FixedTime(), 0.12, 1e-6);
    EXPECT_NEAR(clock.Time(), 0.12, 1e-6);
}

TEST(ClockTest, FrameTimeIsCappedAtAThirdOfASecond) {
    Clock clock;
    clock.SetFixedDeltaTime(0.02f);
    EXPECT_FLOAT_EQ(clock.BeginFrame(5.0), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 3.0f);
    int steps = 0;
    while (clock.NextFixedStep())
        ++steps;
    // A third of a second holds 16.67 steps of 0.02 s, so 16 are taken. Uncapped, 5 s would have
    // asked for 250.
    EXPECT_EQ(steps, 16) << "a stall costs at most a third of a second of steps";
    // The cap holds in fixed-frame-time mode too, and broken timer readings count as no time.
    clock.SetFixedFrameTime(2.0f);
    EXPECT_FLOAT_EQ(clock.BeginFrame(0.0), 1.0f / 3.0f);
    clock.SetFixedFrameTime(std::nullopt);
    EXPECT_EQ(clock.BeginFrame(-0.5), 0.0f);
    EXPECT_EQ(clock.BeginFrame(std::numeric_limits<double>::quiet_NaN()), 0.0f);
    // A NaN added to the running time would stay in it for good, so one bad reading must not reach
    // the sum.
    EXPECT_TRUE(std::isfinite(clock.Time()));
}

TEST(ClockTest, FixedFrameTimeModeIgnoresTheWallClock) {
    Clock clock;
    clock.SetFixedFrameTime(1.0f / 60.0f);
    for (double wall : {0.0, 0.5, 0.001})
        EXPECT_FLOAT_EQ(clock.BeginFrame(wall), 1.0f / 60.0f);
    EXPECT_EQ(clock.FrameCount(), 3u);
    clock.SetFixedFrameTime(std::nullopt);
    EXPECT_FLOAT_EQ(clock.BeginFrame(0.01), 0.01f);
}

TEST(ClockTest, TargetFrameRateSetsTheFrameIntervalOfPacedRuns) {
    Clock clock;
    EXPECT_EQ(clock.FrameInterval(), 0.0) << "unpaced by default";
    clock.SetTargetFrameRate(60);
    EXPECT_DOUBLE_EQ(clock.FrameInterval(), 1.0 / 60.0);
    clock.SetTargetFrameRate(0);
    EXPECT_EQ(clock.FrameInterval(), 0.0);
    clock.SetTargetFrameRate(30);
    clock.SetFixedFrameTime(0.02f);
    // The fixed frame time overrides pacing but does not erase the target rate, which still reads
    // 30 below.
    EXPECT_EQ(clock.FrameInterval(), 0.0) << "headless runs go as fast as they can";
    EXPECT_EQ(clock.TargetFrameRate(), 30);
}

}  // namespace

/*
 * Samples AnimationCurve at chosen times and compares the results with values worked out by hand.
 * ExpectValues allows 1e-5 for the cubic arithmetic and Slope measures the tangents by finite
 * difference, while EXPECT_EQ is kept for results that must come out exactly, such as a key's own
 * value. The last test edits one curve step by step, so each index it expects depends on the calls
 * before it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/anim/AnimationCurve.h"

using tw::AnimationCurve;
using tw::Keyframe;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Slope just to the right (side > 0) or left (side < 0) of `t`.
float Slope(const AnimationCurve& c, float t, int side) {
    // A small step keeps the curvature error low: at the start of the ease, 3t² - 2t³ gives (3h² -
    // 2h³)/h, about 0.003, which fits the 1e-2 tolerance used with it. A much smaller step would
    // let float rounding in the difference dominate.
    constexpr float h = 1e-3f;
    return side > 0 ? (c.Evaluate(t + h) - c.Evaluate(t)) / h : (c.Evaluate(t) - c.Evaluate(t - h)) / h;
}

struct Sample {
    float time;
    float value;
};

void ExpectValues(const AnimationCurve& c, std::initializer_list<Sample> samples, const char* what) {
    for (const Sample& s : samples)
        EXPECT_NEAR(c.Evaluate(s.time), s.value, 1e-5f) << what << " at " << s.time;
}

TEST(AnimationCurveTest, HermiteBetweenKeysWithTangentsScaledByTheGap) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The ease is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, and 0.75 mirrors it to
    // 0.84375.
    ExpectValues(ease, {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}}, "ease in-out");
    EXPECT_NEAR(Slope(ease, 0, +1), 0.0f, 1e-2f);
    EXPECT_NEAR(Slope(ease, 0.5f, +1), 1.5f, 1e-2f);
    EXPECT_NEAR(Slope(ease, 1, -1), 0.0f, 1e-2f);

    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    ExpectValues(line, {{0.5f, 1}, {1, 2}, {1.5f, 3}}, "linear");
    EXPECT_NEAR(Slope(line, 1, +1), 2.0f, 1e-2f);

    // Over a gap of 2 the tangents still mean value per second: 4 leaving the first key, -2 entering the
    // second; halfway it is 0.5·2 + 0.125·2·4 + 0.125·2·2.
    const AnimationCurve shaped{Keyframe(1, 2, 0, 4), Keyframe(3, 0, -2, 0)};
    ExpectValues(shaped, {{1, 2}, {2, 2.5f}, {3, 0}}, "tangents");
    EXPECT_NEAR(Slope(shaped, 1, +1), 4.0f, 1e-2f);
    EXPECT_NEAR(Slope(shaped, 3, -1), -2.0f, 1e-2f);

    // Several keys: each time falls in its own segment, and every key is hit exactly.
    const AnimationCurve hills{Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 0), Keyframe(4, 2)};
    ExpectValues(hills, {{1, 1}, {1.5f, 0.5f}, {2, 0}, {3, 1}, {4, 2}}, "several keys");
    EXPECT_EQ(hills.Evaluate(2.0f), 0.0f);
}

TEST(AnimationCurveTest, EndsHoldAndDegenerateCurvesStayDefined) {
    const AnimationCurve c{Keyframe(0.2f, 3, 5, 5), Keyframe(0.8f, -1, 5, 5)};
    // Both keys carry a slope of 5, so a curve that ran on along its tangents would miss these
    // values; outside the keys the nearest key's value holds.
    ExpectValues(c, {{-10, 3}, {0.2f, 3}, {0.8f, -1}, {100, -1}}, "clamped outside the keys");
    // NaN compares false with everything, so a plain range check would not catch it; the first
    // key's value is the agreed answer.
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(1, 7)}).Evaluate(-3), 7.0f);
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).Evaluate(0.5f), 2.0f) << "no division by a zero gap";
}

TEST(AnimationCurveTest, InfiniteTangentsAndSharedTimesMakeSteps) {
    // One infinite tangent on either side of a gap is enough to hold the earlier key: the first
    // gap has it leaving key 0, the second has it entering key 2. The new value appears exactly at
    // the later key's time.
    const AnimationCurve step{Keyframe(0, 1, 0, kInf), Keyframe(1, 3), Keyframe(2, 5, kInf, 0)};
    ExpectValues(step, {{0, 1}, {0.5f, 1}, {0.999f, 1}, {1, 3}, {1.5f, 3}, {2, 5}}, "steps");
    // Where two keys share a time, the later one in the list wins at that time, so 0.5 already
    // reads 1 while 0.49 still lies between the two zeros.
    const AnimationCurve jump{Keyframe(0, 0), Keyframe(0.5f, 0), Keyframe(0.5f, 1), Keyframe(1, 1)};
    ExpectValues(jump, {{0.49f, 0}, {0.5f, 1}, {0.75f, 1}}, "jump");
    EXPECT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).EvaluateStep(0.99f), 0.0f) << "tangents ignored";
    EXPECT_EQ(step.EvaluateStep(-1), 1.0f);
    EXPECT_EQ(step.EvaluateStep(1.0f), 3.0f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    AnimationCurve c{Keyframe(1, 10), Keyframe(0, 0)};
    EXPECT_EQ(c[0].time, 0.0f) << "sorted when built";
    EXPECT_EQ(c.AddKey(Keyframe(0.5f, 5)), 1u);
    EXPECT_EQ(c.AddKey(Keyframe(2, 20)), 3u);
    // The times are now 0, 0.5, 1 and 2. Giving key 3 the time 0.25 moves it between the first
    // two, and the call returns its new index, 1; the old index then names another key.
    EXPECT_EQ(c.MoveKey(3, Keyframe(0.25f, 2.5f)), 1u);
    ASSERT_EQ(c.Length(), 4u);
    c.RemoveKey(0);
    EXPECT_EQ(c.Keys(), (std::vector<Keyframe>{Keyframe(0.25f, 2.5f), Keyframe(0.5f, 5), Keyframe(1, 10)}));
    // With the key at 0 removed, time 0 lies before the first key and takes its value, 2.5.
    EXPECT_EQ(c.Evaluate(0), 2.5f);
}

}  // namespace

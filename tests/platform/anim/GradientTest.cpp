/*
 * Evaluates Gradient at chosen times and compares the colour with one worked out by hand. Colour
 * keys and alpha keys are two separate lists with their own times, so most expectations combine
 * two independent lookups. The tests cover blending between keys, the fixed mode that holds a
 * key's value instead, and the limit on the number of keys.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/anim/Gradient.h"
#include "platform/os/Log.h"

using namespace tw;

namespace {

void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

// Three levels coloured red, green and blue on grooves 0, 0.5 and 1, fading out towards the last.
const GradientColorKey kLevels[] = {{Color::Blue, 1.0f}, {Color::Red, 0.0f}, {Color::Green, 0.5f}};
// Each key is the value and then its time, so alpha falls from 1 at time 0 to 0 at time 1 and
// equals 1 - t between: 0.75 at 0.25.
const GradientAlphaKey kFade[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};

TEST(GradientTest, BlendsColourAndAlphaKeysIndependently) {
    const Gradient g(kLevels, kFade);
    EXPECT_EQ(g.ColorKeys()[0].color, Color::Red) << "keys sorted by time";
    ExpectColor(g.Evaluate(0.25f), {0.5f, 0.5f, 0.0f, 0.75f}, "half-way between red and green");
    ExpectColor(g.Evaluate(0.75f), {0.0f, 0.5f, 0.5f, 0.25f}, "half-way between green and blue");
    EXPECT_EQ(g.Evaluate(0.5f), Color(0, 1, 0, 0.5f)) << "exactly the key's colour on its groove";
    ExpectColor(g.Evaluate(-3.0f), g.Evaluate(0.0f), "time limited to 0..1");
    ExpectColor(g.Evaluate(7.0f), Color(0, 0, 1, 0), "time limited to 0..1");
    ExpectColor(g.Evaluate(std::numeric_limits<float>::quiet_NaN()), Color::Red, "NaN reads as 0");

    const GradientColorKey inner[] = {{Color::Red, 0.2f}, {Color::Blue, 0.8f}};
    // An empty alpha list counts as opaque, which is why these results can be compared with the
    // plain colours, whose alpha is 1.
    const Gradient held(inner, {});
    ExpectColor(held.Evaluate(0.1f), Color::Red, "before the first key");
    ExpectColor(held.Evaluate(0.9f), Color::Blue, "after the last key");
    ExpectColor(Gradient().Evaluate(0.3f), Color::White, "the default is white and opaque");
}

TEST(GradientTest, FixedModeHoldsEachKeyUpToIt) {
    const GradientColorKey bands[] = {{Color::Red, 0.2f}, {Color::Green, 0.6f}};
    const GradientAlphaKey alphas[] = {{0.25f, 0.5f}, {1.0f, 1.0f}};
    // In fixed mode a key rules the stretch that ends at its own time, inclusive. At 0.2 the
    // colour is still red and at 0.3 it is green; at 0.6 the alpha has passed its key at 0.5 and
    // reads 1. Past the last key, as at 0.9, that key's value stays.
    const Gradient g(bands, alphas, GradientMode::Fixed);
    EXPECT_EQ(g.Evaluate(0.1f), Color(1, 0, 0, 0.25f));
    EXPECT_EQ(g.Evaluate(0.2f), Color(1, 0, 0, 0.25f));
    EXPECT_EQ(g.Evaluate(0.3f), Color(0, 1, 0, 0.25f));
    EXPECT_EQ(g.Evaluate(0.6f), Color(0, 1, 0, 1.0f));
    EXPECT_EQ(g.Evaluate(0.9f), Color(0, 1, 0, 1.0f));
}

TEST(GradientTest, AtMostEightKeysOfEachKind) {
    std::vector<GradientColorKey> many;
    for (int i = 0; i < 10; ++i)
        many.push_back({Color(static_cast<float>(i) / 9, 0, 0), static_cast<float>(i) / 9});
    // The capture has to exist before the gradient is built, because the warning is logged during
    // construction.
    LogCapture log;
    const Gradient g(many, {});
    EXPECT_EQ(g.ColorKeys().size(), 8u);
    EXPECT_EQ(g.AlphaKeys().size(), 0u);
    EXPECT_EQ(log.Count("A gradient holds at most 8 colour keys; 10 were given, the last 2 are dropped."),
              1u);
    // The keys sit at i/9 with red equal to i/9. Keys 8 and 9 are dropped, so the last one left is
    // i = 7, and time 1 reads its red of 7/9.
    EXPECT_FLOAT_EQ(g.Evaluate(1.0f).r, 7.0f / 9) << "the last kept key holds to the end";
    EXPECT_EQ(g.Evaluate(1.0f).a, 1.0f) << "no alpha keys: opaque";
}

}  // namespace

/*
 * Checks the scalar helpers and the colour parser against literal results. Most comparisons are
 * exact, since the inputs were picked so that the arithmetic has no rounding, and the tolerant
 * ones use EXPECT_FLOAT_EQ. The edge cases fix what degenerate input returns: a zero range or
 * length gives 0, and malformed colour text gives no colour at all.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "platform/anim/Color.h"
#include "platform/anim/Mathf.h"

using namespace tw;

TEST(MathfTest, SharedHelpers) {
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::Clamp01(3.0f), 1.0f);
    EXPECT_EQ(2 * Mathf::Clamp01(0.75f) - 1, 0.5f) << "0..1 to -1..1 as contraptions map it";

    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f) << "t limited";
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f) << "overshooting eases carry through";
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, -0.5f), 1.0f);
    // Each component blends on its own: 0 to 2 gives 0.5, 2 stays, and 4 to 0 gives 3.
    EXPECT_EQ(Mathf::Lerp(glm::vec3(0, 2, 4), glm::vec3(2, 2, 0), 0.25f), glm::vec3(0.5f, 2, 3));
    EXPECT_EQ(Mathf::Lerp(Color::Red, Color::Blue, 0.5f), Color(0.5f, 0, 0.5f, 1));

    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f) << "no division by zero";

    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // Floats near one million are 0.0625 apart, so a difference of 0.5 is only eight steps there;
    // a fixed small tolerance would call these two different.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f)) << "relative to the size";
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));

    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f) << "never past the target";
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7.0f);
    EXPECT_EQ(Mathf::MoveTowards(5, 10, -1), 4.0f) << "a negative step moves away";

    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3), 1.5f);
    // The result stays in 0..length for negative input too: -1 wraps to 2, where std::fmod would
    // give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f) << "no NaN from a zero length";
}

TEST(ColorTest, HexParsing) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Short forms double each digit, so the 8 in "#f80" becomes 0x88 = 136, and a fourth or eighth
    // digit carries the alpha. The refused texts lack the '#', have a digit count that matches no
    // form, or hold a character that is not hexadecimal.
    const Case cases[] = {
        {"#ff0000", Color::Red},
        {"#00FF0080", Color(0, 1, 0, 128.0f / 255)},
        {"#f80", Color(1, 136.0f / 255, 0)},
        {"#0000", Color::Clear},
        {"ff0000", std::nullopt},
        {"#ff000", std::nullopt},
        {"#gg0000", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Color::FromHex(c.text), c.expected) << '"' << c.text << '"';
}

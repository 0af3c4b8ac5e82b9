/*
 * Checks how numbered placeholders are filled from arguments of mixed types, and which text is
 * left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/os/Format.h"

using tw::Format;

TEST(FormatTest, PlaceholdersTakeTheirArgumentsText) {
    EXPECT_EQ(
        Format("Aspect: {0}, DPI: {1}, Landscape mode: {2}, Device: {3}?", 0.5625f, 400, false, "Iphone"),
        "Aspect: 0.5625, DPI: 400, Landscape mode: False, Device: Iphone?");
    EXPECT_EQ(Format("Opening {0}. Writing {1}. Reading {0}", true, false),
              "Opening True. Writing False. Reading True");
    // The number picks the argument, not the position: {1} takes 'a' and {0} takes "b".
    EXPECT_EQ(Format("{1}{0}", std::string("b"), 'a'), "ab");
    EXPECT_EQ(Format("{0} s, {1}", 0.7f, -3.25), "0.7 s, -3.25") << "shortest form that reads back the same";
    // Anything that is not a placeholder with an argument stays as written.
    EXPECT_EQ(Format("{2} {x} {} {0", 1, 2), "{2} {x} {} {0");
    // With no arguments at all, {0} has nothing to take and stays.
    EXPECT_EQ(Format("no arguments {0}"), "no arguments {0}");
}

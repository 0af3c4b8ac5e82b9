/*
 * Checks that JsonAssetReader either hands back the wanted root value or returns null and puts one
 * located message into the error string it was constructed with. A reader takes the text and a
 * file name; the name only has to appear in messages, so no file is written here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/content/JsonAssetReader.h"

namespace tw::test {
namespace {

using ::testing::StartsWith;

// Goes into the message as text and is not a rule the reader applies: RootObject accepts "{}"
// below although it has no "items".
constexpr const char* kShape = "expected {\"items\": [...]}";

// Each text that is not an object with an array under "items" ends the read with one located line.
TEST(JsonAssetReader, AWrongRootIsOneLineNamingTheFileAndTheExpectedShape) {
    struct Case {
        const char* text;
        const char* line;  // how the error starts
    };
    // Lines and columns count from 1. In the first text the array opens at column 12 and the stray
    // brace stands at column 14, while a well-formed root of the wrong shape is reported at 1:1.
    const Case cases[] = {
        {"{ \"items\": [ }", "list.json:1:14: "},  // not JSON: the parser's own message
        {"[1, 2]", "list.json:1:1: expected {\"items\": [...]} (at the top"},
        {"{ \"other\": [] }", "list.json:1:1: expected {\"items\": [...]} (at the top"},
        {"{ \"items\": {} }", "list.json:1:1: expected {\"items\": [...]} (at the top"},
        {"{ \"items\": \"a\" }", "list.json:1:1: expected {\"items\": [...]} (at the top"},
    };
    for (const Case& c : cases) {
        std::string error;
        JsonAssetReader reader(c.text, "list.json", error);
        EXPECT_EQ(reader.RootArray("items", kShape), nullptr) << c.text;
        EXPECT_THAT(error, StartsWith(c.line)) << c.text;
    }
}

TEST(JsonAssetReader, FindsTheArrayAndLocatesAFaultInsideIt) {
    std::string error;
    JsonAssetReader reader("{\n  \"title\": \"x\",\n  \"items\": [\n    1,\n    \"two\"\n  ]\n}", "list.json",
                           error);
    const nlohmann::json* items = reader.RootArray("items", kShape);
    ASSERT_NE(items, nullptr) << error;
    EXPECT_EQ(items->size(), 2u);
    EXPECT_EQ(reader.Root()["title"], "x");
    EXPECT_TRUE(error.empty());

    // The pointer's index counts from 0, so /items/1 is "two", on the fifth line after four
    // spaces: 5:5. Fail returns null, like the root lookups.
    EXPECT_EQ(reader.Fail("/items/1", "expected a number"), nullptr);
    EXPECT_THAT(error, StartsWith("list.json:5:5: expected a number (at /items/1"));
}

TEST(JsonAssetReader, AnObjectRootIsEnoughForRootObject) {
    std::string error;
    JsonAssetReader object("{}", "o.json", error);
    EXPECT_NE(object.RootObject(kShape), nullptr);
    JsonAssetReader list("[]", "o.json", error);
    EXPECT_EQ(list.RootObject(kShape), nullptr);
    EXPECT_THAT(error, StartsWith("o.json:1:1: expected {\"items\": [...]}"));
}

}  // namespace
}  // namespace tw::test

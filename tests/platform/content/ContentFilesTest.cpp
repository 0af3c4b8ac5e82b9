/*
 * Checks how content files are found, read and refused. The JSON tests pin down the limits and the
 * exact place an error names; the path tests build folders and symlinks on disk and check which
 * paths resolve and which content folder a search picks. The build list and layer names are then
 * tested on top, with good files and broken ones. Most refusals are tables of input and expected
 * message, so a reworded error or a shifted column shows up here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ContentFixture.h"
#include "platform/content/BuildList.h"
#include "platform/content/JsonDocument.h"
#include "platform/content/LayerNames.h"
#include "platform/os/Log.h"
#include "platform/scene/Layers.h"

using namespace tw;
namespace fs = std::filesystem;

namespace {

// The rules every file the game reads is held to: each break is an error with a place, never a throw.
TEST(JsonDocument, HostileTextIsAnErrorWithAPlaceNeverAThrow) {
    // Place is matched as a prefix of the error, so a row may stop after the line and leave the
    // column open, as the bad UTF-8 row does.
    struct Case {
        std::string text;
        const char* message;
        const char* place;  // "name:line:column"
    };
    const Case cases[] = {
        {R"({"a": [1, 1e400]})", "number overflow parsing '1e400'", "f.json:1:11"},
        {R"({"a": -1e400})", "number overflow", "f.json:1:7"},
        {std::string(300, '[') + std::string(300, ']'), "nested deeper than 256 levels", "f.json:1:257"},
        {R"({"a": 1,
 "a": 2})",
         "duplicate key \"a\"", "f.json:2:2"},
        {"{\"a\": \"\xff\"}", "invalid JSON", "f.json:1:"},
        {"", "invalid JSON", "f.json:1:1"},
        {std::string(2000, ' ') + "{}", "2002 bytes, more than the 1000 allowed", "f.json:1:1"},
    };
    // Parsed with a limit of 1000 bytes. The padded "{}" is valid JSON, so its size is the one
    // thing that can refuse it; the 300 brackets fit the limit and fail at the 257th, the first
    // one too deep.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        std::string error;
        EXPECT_FALSE(JsonDocument::Parse(c.text, "f.json", error, 1000));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(error.starts_with(c.place)) << error;
    }
    std::string error;
    EXPECT_TRUE(JsonDocument::Parse(std::string(255, '[') + std::string(255, ']'), "f.json", error)) << error;
}

TEST(JsonDocument, LocatesValuesAndKeysByPointer) {
    // A byte-order mark, multi-byte characters before a value, numbers, escapes in keys, nesting.
    const std::string text =
        "\xEF\xBB\xBF{ \"nodes\": [\n"
        "  { \"name\": \"d\xC3\xA9j\xC3\xA0\", \"position\": [1, 2.5, -3] },\n"
        "  { \"a/b\": { \"x~y\": true }, \"list\": [[], {}, null] }\n"
        "] }";
    JsonDocument::Error error;
    auto doc = JsonDocument::Parse(text, error);
    ASSERT_TRUE(doc) << error.message;
    struct Case {
        const char* pointer;
        bool key;
        size_t line, column;
    };
    // Lines and columns count from 1, and columns count characters, not bytes. The byte-order mark
    // takes no column, so the root is at 1:1, and the two accented letters count once each, which
    // puts the "position" key at column 21 where bytes would give 23.
    const Case cases[] = {
        {"", false, 1, 1},
        {"/nodes", false, 1, 12},
        {"/nodes", true, 1, 3},
        {"/nodes/0", false, 2, 3},
        {"/nodes/0/position", false, 2, 33},
        {"/nodes/0/position", true, 2, 21},
        {"/nodes/0/position/1", false, 2, 37},
        {"/nodes/0/position/2", false, 2, 42},
        {"/nodes/1/a~1b/x~0y", false, 3, 21},
        {"/nodes/1/a~1b/x~0y", true, 3, 14},
        {"/nodes/1/list/2", false, 3, 46},
        {"/nodes/1/list/7", false, 3, 37},  // missing: the nearest enclosing value
    };
    for (const Case& c : cases) {
        // With key set, the position is that of the member's name instead of its value: "nodes" is
        // named at column 3 and its array opens at 12.
        const TextPosition p = doc->Locate(c.pointer, c.key);
        EXPECT_EQ(p.line, c.line) << c.pointer << (c.key ? " (key)" : "");
        EXPECT_EQ(p.column, c.column) << c.pointer << (c.key ? " (key)" : "");
    }
    // PointerChild escapes a slash in a key as ~1, so the key "a/b" stays one step of the pointer;
    // an index is appended as a number.
    EXPECT_EQ(PointerChild(PointerChild("", "a/b"), 3), "/a~1b/3");
}

TEST(JsonDocument, RefusesWhatCouldHideOrExhaust) {
    struct Case {
        std::string text;
        const char* message;
        size_t line;
        const char* pointer;
    };
    const Case cases[] = {
        {"{\n\"a\": 1,\n\"a\": 2}", "duplicate key \"a\"", 3, "/a"},
        {"{\"a\": [1, 2,\n", "invalid JSON", 2, "/a"},
        {"{\"a\": 1} trailing", "invalid JSON", 1, ""},
        {"\"\xFF\"", "invalid JSON", 1, ""},
        {"[1e999]", "invalid JSON", 1, ""},
        {"// comment\n{}", "invalid JSON", 1, ""},
        {std::string(JsonDocument::MaxDepth + 1, '['), "nested deeper than 256", 1, ""},
    };
    for (const Case& c : cases) {
        JsonDocument::Error error;
        EXPECT_FALSE(JsonDocument::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << " -> " << error.message;
        EXPECT_EQ(error.position.line, c.line) << c.text;
        // For texts that open with an array only the message and line are checked, so the empty
        // pointer in those rows is not an expectation.
        if (c.text[0] != '[') {
            EXPECT_EQ(error.pointer, c.pointer) << c.text;
        }
    }
    JsonDocument::Error error;
    // The limit itself is allowed: MaxDepth levels parse, one more does not.
    EXPECT_TRUE(JsonDocument::Parse(
        std::string(JsonDocument::MaxDepth, '[') + std::string(JsonDocument::MaxDepth, ']'), error));
}

class ContentPathsTest : public ContentTest {};

TEST_F(ContentPathsTest, PathsStayInsideTheContentFolder) {
    Write("scenes/a.json", "{}");
    fs::create_directories(Root().parent_path() / "outside");
    std::ofstream(Root().parent_path() / "outside" / "secret.json") << "{}";
    // One link leads out of the content folder and one back into it, so the test can tell a
    // refusal of escaping links from a refusal of all links.
    fs::create_directory_symlink(Root().parent_path() / "outside", Root() / "escape");
    fs::create_directory_symlink(Root() / "scenes", Root() / "alias");

    std::string why;
    const auto ok = Paths().Resolve("scenes/a.json", why);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(*ok, Paths().Root() / "scenes" / "a.json");
    EXPECT_TRUE(Paths().Resolve("./scenes/a.json", why));
    EXPECT_TRUE(Paths().Resolve("alias/a.json", why)) << "a symlink that stays inside is fine";
    EXPECT_TRUE(Paths().Resolve("scenes/not-yet.json", why)) << "resolving does not need the file";

    struct Case {
        std::string path;
        const char* why;
    };
    // The NUL row passes its length, 13 characters plus the NUL plus 4, which makes 18. Without it
    // the string would end at the NUL and become the valid path scenes/a.json.
    const Case refused[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {"../outside/secret.json", "\"..\""},
        {"scenes/../../outside/secret.json", "\"..\""},
        {"escape/secret.json", "symlink"},
        {std::string("scenes/a.json\0.png", 18), "NUL"},
    };
    for (const Case& c : refused) {
        // Cleared so that a message left by an earlier row cannot satisfy this one.
        why.clear();
        EXPECT_FALSE(Paths().Resolve(c.path, why)) << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.path << " -> " << why;
    }

    std::string text;
    EXPECT_TRUE(Paths().Read("scenes/a.json", text, why));
    EXPECT_EQ(text, "{}");
    // Read holds to the same rule as Resolve: the file behind the link exists, but it is not read.
    EXPECT_FALSE(Paths().Read("escape/secret.json", text, why));
    EXPECT_FALSE(Paths().Read("scenes", text, why));
    EXPECT_NE(why.find("not a regular file"), std::string::npos);
    EXPECT_FALSE(Paths().Read("scenes/none.json", text, why));
    EXPECT_NE(why.find("not found"), std::string::npos);
}

TEST_F(ContentPathsTest, FoundBySettingEnvironmentOrNearTheExecutable) {
    const fs::path top = Root().parent_path();
    Write("build.json", R"({ "scenes": [] })");
    fs::create_directories(top / "build" / "tests" / "bin");
    fs::create_directories(top / "usr" / "games");
    fs::create_directories(top / "usr" / "share" / "trundleworks");
    std::ofstream(top / "usr" / "share" / "trundleworks" / "build.json") << "{}";
    fs::create_directories(top / "other");
    std::string error;

    // Each search offers a later source as well, so these calls fix the order: the setting beats
    // the environment, and the environment beats the walk up from the executable. The folder
    // "other" has no build.json, so one named outright is taken without it.
    auto bySetting = ContentPaths::Search((top / "other").string(), Root().c_str(), top / "build", error);
    ASSERT_TRUE(bySetting) << error;
    EXPECT_EQ(bySetting->Root(), fs::canonical(top / "other"));
    auto byEnvironment = ContentPaths::Search("", (top / "other").c_str(), top / "build", error);
    ASSERT_TRUE(byEnvironment) << error;
    EXPECT_EQ(byEnvironment->Root(), fs::canonical(top / "other"));
    // A null and an empty environment value both count as unset, and the search goes on to the
    // folders around the executable.
    auto buildTree = ContentPaths::Search("", nullptr, top / "build" / "tests" / "bin", error);
    ASSERT_TRUE(buildTree) << error;
    EXPECT_EQ(buildTree->Root(), fs::canonical(Root()));
    auto installed = ContentPaths::Search("", "", top / "usr" / "games", error);
    ASSERT_TRUE(installed) << error;
    EXPECT_EQ(installed->Root(), fs::canonical(top / "usr" / "share" / "trundleworks"));
    // A binary away from its prefix (no folder of its own to walk up from) finds the data folders.
    const std::string dataDirs =
        "relative/ignored:" + (top / "none").string() + "::" + (top / "usr" / "share").string();
    auto fromDataDirs = ContentPaths::Search("", nullptr, fs::path(), error, dataDirs);
    ASSERT_TRUE(fromDataDirs) << error;
    EXPECT_EQ(fromDataDirs->Root(), installed->Root());
    // With the relative and empty entries alone there is nothing to find: neither is taken as a
    // folder to look in.
    EXPECT_FALSE(ContentPaths::Search("", nullptr, fs::path(), error, "relative/ignored:"));

    EXPECT_FALSE(ContentPaths::Search((top / "missing").string(), nullptr, top / "build", error))
        << "a folder asked for is not replaced by a guess";
    EXPECT_NE(error.find("--content"), std::string::npos);
    EXPECT_FALSE(ContentPaths::Search("", (top / "missing").c_str(), top / "build", error));
    EXPECT_NE(error.find("TW_CONTENT_DIR"), std::string::npos);
}

TEST(BuildList, ScenesByBuildIndex) {
    std::string error;
    auto list =
        BuildList::Parse("build.json",
                         R"({ "scenes": ["scenes/core.json", "scenes/capture.json", "scenes/tutorial.json",
                                                 "scenes/level1.json"] })",
                         error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(list->PathOf(0), "scenes/core.json");
    EXPECT_EQ(list->PathOf(3), "scenes/level1.json");
    // Either side of the range gives an empty path, and an unknown path gives -1, so callers can
    // test the result without checking the bounds first.
    EXPECT_EQ(list->PathOf(4), "");
    EXPECT_EQ(list->PathOf(-1), "");
    EXPECT_EQ(list->IndexOf("scenes/tutorial.json"), 2);
    EXPECT_EQ(list->IndexOf("scenes/level9.json"), -1);

    struct Case {
        const char* text;
        const char* where;
        const char* message;
    };
    const Case bad[] = {
        {"[\"scenes/core.json\"]", "build.json:1:1:", "{\"scenes\""},
        {"{ \"scenes\": [],\n  \"levels\": [] }", "build.json:2:3:", "unknown key \"levels\""},
        {"{ \"scenes\": [\"a.json\",\n  7] }", "build.json:2:3:", "expected a scene path"},
        {"{ \"scenes\": [\"a.json\",\n  \"a.json\"] }", "build.json:2:3:", "listed twice (build index 0)"},
        {"{ \"scenes\": [", "build.json:1:", "invalid JSON"},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(BuildList::Parse("build.json", c.text, error)) << c.text;
        // rfind from position 0 matches only at the start, so the error has to open with the
        // place. A repeated scene is reported at its second mention, with the build index of the
        // first.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(BuildList, TheShippedListStartsWithTheCoreScene) {
    std::string error;
    auto paths = ContentPaths::At(fs::path(TW_SOURCE_DIR) / "content", error);
    ASSERT_TRUE(paths) << error;
    auto list = BuildList::Load(*paths, error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->PathOf(0), "scenes/core.json");
}

class LayersTest : public ContentTest {
protected:
    // Layer names are shared by the whole process, so names loaded here would reach later tests
    // without this reset.
    void TearDown() override { Layers::ResetToBuiltIn(); }
};

TEST_F(LayersTest, NamesComeFromThePhysicsSettings) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    // Unnamed layers hold an empty name, yet looking up the empty name finds none of them.
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");

    Write("physics.json",
          R"({ "gravity": [0, -9.81, 0], "layers": ["Default", "", "Ball"], "collisionMatrix": {} })");
    LogCapture log;
    EXPECT_TRUE(LoadLayerNames(Root() / "physics.json"));
    EXPECT_EQ(Layers::NameToLayer("Ball"), 2);
    EXPECT_EQ(Layers::NameToLayer("UI"), -1) << "the file names every layer";
    // A missing file is not an error: the call succeeds, logs nothing and keeps the names of the
    // last load.
    EXPECT_TRUE(LoadLayerNames(Root() / "none.json")) << "no file: names unchanged";
    EXPECT_EQ(Layers::NameToLayer("Ball"), 2);
    EXPECT_TRUE(log.Lines().empty());

    const char* bad[] = {
        R"({ "layers": ["A", "B", "A"] })",
        R"({ "layers": ["A", 3] })",
        R"({ "layers": "A" })",
        R"({ "layers": [)",
    };
    for (const char* text : bad) {
        Write("physics.json", text);
        // The log is cleared for each text so that exactly one error is counted per failed load.
        // Ball staying at 2 shows that names are replaced as a whole or not at all, even when the
        // first entries were good.
        log.Clear();
        EXPECT_FALSE(LoadLayerNames(Root() / "physics.json")) << text;
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u) << text;
        EXPECT_EQ(Layers::NameToLayer("Ball"), 2) << "a bad file changes nothing";
    }
    // One more than 32 names; they are all blank, so no clash between real names can be the cause
    // of the refusal.
    std::vector<std::string> tooMany(33, "");
    std::string error;
    EXPECT_FALSE(Layers::SetNames(tooMany, error));
}

}  // namespace

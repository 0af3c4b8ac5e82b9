/*
 * Checks that bad content never yields a half-loaded scene: the outcome is a scene or one error
 * line that says where the fault is. The table of bad files goes through SceneLoading, which logs
 * the error, and each entry checks file, line, column, field path and message. The fuzz tests call
 * SceneBuilder directly, which returns the error and logs nothing, and feed it cut, altered and
 * random text. The last test covers small inputs that would grow too deep or too large.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ContentFixture.h"
#include "TestComponents.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/SceneLoading.h"
#include "platform/os/Log.h"

using namespace tw;

namespace {

// One kind of bad file: the files to write (the scene is scenes/bad.json), and where the one error line
// must point.
struct BadFile {
    // Also becomes the test's name with everything but letters and digits removed, so two kinds
    // must still differ after that.
    const char* kind;
    std::vector<std::pair<const char*, const char*>> files;
    const char* file;     // the file the error names
    int line;             // and its line
    int column;           // 0: not checked
    const char* pointer;  // the field path
    const char* message;  // part of the text
};

// GoogleTest finds this by argument-dependent lookup and prints the kind, instead of the raw bytes
// of the struct, when a case fails.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.kind;
}

// Positions count from 1. In "truncated JSON" the third line has four spaces, "name" in columns 5
// to 10, a colon and a space, so the stray brace is at column 13. An unknown or duplicate key is
// located at the key, a bad value at the value: "Mas" at 24, but "heavy" at 32. A bad array is
// located at its opening bracket. The file named is the one where the fault is written: an
// override's value belongs to the scene, a value inside a prefab to the prefab, and a cycle to the
// file whose reference closes it.
const BadFile kBadFiles[] = {
    {"truncated JSON",
     {{"scenes/bad.json", "{ \"nodes\": [\n  { \"id\": \"a\",\n    \"name\": }\n] }"}},
     "scenes/bad.json",
     3,
     13,
     "/nodes/0",
     "invalid JSON"},
    {"not JSON at all",
     {{"scenes/bad.json", "\x89PNG\r\n\x1a\n\x01\x02"}},
     "scenes/bad.json",
     1,
     1,
     "the top",
     "invalid JSON"},
    {"not a scene",
     {{"scenes/bad.json", "[1, 2]"}},
     "scenes/bad.json",
     1,
     1,
     "the top",
     "a scene file holds {\"nodes\""},
    {"duplicate key",
     {{"scenes/bad.json", "{ \"nodes\": [\n  { \"id\": \"a\",\n    \"id\": \"b\" } ] }"}},
     "scenes/bad.json",
     3,
     5,
     "/nodes/0/id",
     "duplicate key \"id\""},
    {"unknown component type",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"id\": \"a\", \"components\": [\n    { \"type\": \"Wobbler\" } ] } ] }"}},
     "scenes/bad.json",
     3,
     15,
     "/nodes/0/components/0/type",
     "unknown component type \"Wobbler\""},
    {"abstract component type",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"components\": [\n    { \"type\": \"AbstractPart\" } ] } ] }"}},
     "scenes/bad.json",
     3,
     15,
     "/nodes/0/components/0/type",
     "abstract"},
    {"unknown field",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"components\": [\n    { \"type\": \"Probe\", \"Mas\": 2 } ] } ] }"}},
     "scenes/bad.json",
     3,
     24,
     "/nodes/0/components/0/Mas",
     "Probe has no field \"Mas\""},
    {"unknown node key",
     {{"scenes/bad.json", "{ \"nodes\": [\n  { \"id\": \"a\",\n    \"positon\": [0, 0, 0] } ] }"}},
     "scenes/bad.json",
     3,
     5,
     "/nodes/0/positon",
     "unknown node key \"positon\""},
    {"wrong type of field value",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"components\": [\n    { \"type\": \"Probe\", \"Mass\": \"heavy\" } ] } ] }"}},
     "scenes/bad.json",
     3,
     32,
     "/nodes/0/components/0/Mass",
     "Probe.Mass: expected a number, found string"},
    {"wrong type of node value",
     {{"scenes/bad.json", "{ \"nodes\": [\n  { \"id\": \"a\",\n    \"position\": [0, \"up\", 0] } ] }"}},
     "scenes/bad.json",
     3,
     17,
     "/nodes/0/position",
     "position: expected an array of 3 numbers"},
    {"unknown layer",
     {{"scenes/bad.json", "{ \"nodes\": [\n  { \"id\": \"a\",\n    \"layer\": \"Lava\" } ] }"}},
     "scenes/bad.json",
     3,
     14,
     "/nodes/0/layer",
     "unknown layer \"Lava\""},
    {"reference to a missing id",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"components\": [\n    { \"type\": \"Probe\", \"Target\": { \"ref\": \"nowhere\" "
       "} } ] } ] }"}},
     "scenes/bad.json",
     3,
     34,
     "/nodes/0/components/0/Target",
     "reference to missing id \"nowhere\""},
    {"duplicate id",
     {{"scenes/bad.json", "{ \"nodes\": [\n  { \"id\": \"a\" },\n  { \"id\": \"a\" } ] }"}},
     "scenes/bad.json",
     3,
     11,
     "/nodes/1/id",
     "duplicate id \"a\""},
    {"missing prefab",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"id\": \"a\" },\n  { \"prefab\": \"prefabs/none.json\" } ] }"}},
     "scenes/bad.json",
     3,
     15,
     "/nodes/1/prefab",
     "not found"},
    {"cyclic prefab",
     {{"scenes/bad.json", "{ \"nodes\": [\n  { \"id\": \"a\" },\n  { \"prefab\": \"prefabs/a.json\" } ] }"},
      {"prefabs/a.json", "{ \"nodes\": [ { \"prefab\": \"prefabs/b.json\" } ] }"},
      {"prefabs/b.json",
       "{ \"nodes\": [\n  { \"id\": \"x\",\n    \"children\": [{ \"prefab\": \"prefabs/a.json\" }] } ] }"}},
     "prefabs/b.json",
     3,
     30,
     "/nodes/0/children/0/prefab",
     "prefab cycle: prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
    {"bad value inside a prefab",
     {{"scenes/bad.json", "{ \"nodes\": [ { \"prefab\": \"prefabs/p.json\" } ] }"},
      {"prefabs/p.json", "{ \"nodes\": [\n  { \"id\": \"p\",\n    \"active\": 1 } ] }"}},
     "prefabs/p.json",
     3,
     15,
     "/nodes/0/active",
     "active: expected true or false"},
    {"wrong type in an override",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"prefab\": \"prefabs/p.json\", \"id\": \"i\",\n    \"override\": { \"p2\": { "
       "\"Count\": 1.5 } } } ] }"},
      {"prefabs/p.json",
       "{ \"nodes\": [ { \"id\": \"p\", \"components\": [{ \"type\": \"Probe\", \"id\": \"p2\" }] } ] }"}},
     "scenes/bad.json",
     3,
     36,
     "/nodes/0/override/p2/Count",
     "Probe.Count: expected an integer"},
    {"ambiguous override",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"prefab\": \"prefabs/p.json\",\n    \"override\": { \"Probe\": { \"Count\": 1 } "
       "} } ] }"},
      {"prefabs/p.json",
       "{ \"nodes\": [ { \"components\": [{ \"type\": \"Probe\" }, { \"type\": \"Probe\" }] } ] }"}},
     "scenes/bad.json",
     3,
     19,
     "/nodes/0/override/Probe",
     "has 2 Probe components"},
    {"asset path out of the content folder",
     {{"scenes/bad.json",
       "{ \"nodes\": [\n  { \"components\": [\n    { \"type\": \"Skin\", \"Look\": \"../../etc/passwd\" } ] "
       "} ] }"}},
     "scenes/bad.json",
     3,
     31,
     "/nodes/0/components/0/Look",
     "must stay inside the content folder"},
};

// Each entry of the table runs with a content folder and world of its own, so files from one case
// cannot satisfy a reference in another.
class SceneErrorsTest : public ContentTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneErrorsTest, RejectedWithOneErrorNamingFileLineAndField) {
    const BadFile& bad = GetParam();
    // The files have to exist before the load below; entries with prefabs write more than one.
    for (const auto& [path, text] : bad.files)
        Write(path, text);
    SceneLoading loading(world, Paths(), BuildList({"scenes/bad.json"}));
    // Counted after the loader is set up, so the comparison at the end covers only what the load
    // itself creates.
    const size_t objectsBefore = ObjectRegistry::LiveCount();

    LogCapture log;
    EXPECT_EQ(loading.LoadSceneNow(0), nullptr);
    // Stops the test here if the count is wrong, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    // Builds a prefix such as "scenes/bad.json:3:13:". The closing colon matters: without it,
    // column 1 would also match column 13.
    std::string where = std::string(bad.file) + ":" + std::to_string(bad.line) + ":";
    if (bad.column) where += std::to_string(bad.column) + ":";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(line.text.rfind(where, 0), 0u) << line.text;
    // The ", byte " after the pointer pins down its end; otherwise "/nodes/0" would also accept an
    // error at "/nodes/0/id".
    EXPECT_NE(line.text.find(std::string("(at ") + bad.pointer + ", byte "), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(bad.message), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("not loaded"), std::string::npos) << line.text;

    EXPECT_EQ(world.Scenes().size(), 1u) << "only the persistent scene";
    // Whatever was built before the fault was found must be destroyed again, so the number of live
    // objects is back where it was.
    EXPECT_EQ(ObjectRegistry::LiveCount(), objectsBefore);
}

INSTANTIATE_TEST_SUITE_P(KindsOfBadFile, SceneErrorsTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "truncated JSON" becomes "truncatedJSON". The cast to
                             // unsigned char is needed because isalnum is undefined for negative
                             // values.
                             std::string name;
                             for (const char* c = param.param.kind; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// Works on the builder alone and never attaches a scene, so the references and Awake calls of the
// built scenes play no part here.
class SceneFuzzTest : public ContentTest {
protected:
    // Builds the scene and checks the one rule for any content: a scene, or exactly one error line.
    void ExpectSceneOrOneError(const std::string& text) {
        Write("scenes/f.json", text);
        // Starts before the build, so that a line logged by the builder itself would be caught.
        LogCapture log;
        SceneBuild build = SceneBuilder::Build(Paths(), "scenes/f.json", 0);
        // Both sides are checked: a scene must come with an empty error, and a missing scene with
        // a message that is not empty and has no line break.
        if (build.scene) {
            EXPECT_TRUE(build.error.empty());
        } else {
            EXPECT_FALSE(build.error.empty());
            EXPECT_EQ(build.error.find('\n'), std::string::npos) << "one line";
        }
        EXPECT_TRUE(log.Lines().empty()) << "the builder reports, the caller logs";
    }
};

TEST_F(SceneFuzzTest, TruncatedAndMutatedFilesNeverCrash) {
    Write("prefabs/p.json",
          R"({ "nodes": [ { "id": "p", "components": [{ "type": "Probe", "Target": { "ref": "p" } }] } ] })");
    // Uses many features at once, among them a named layer, a quaternion, forward references, a
    // derived component, a prefab with an override and an escaped character, so that cuts and
    // changes reach many parts of the builder.
    const std::string good = R"({ "nodes": [
      { "id": "a", "layer": "UI", "position": [1, 2, 3], "rotation": { "quat": [0, 0, 0, 1] },
        "components": [{ "type": "Probe", "Mass": 2, "Kind": "Spin", "Points": [{ "ref": "b" }, { "ref": "i/p" }] }],
        "children": [{ "id": "b", "components": [{ "type": "Booster", "Driver": { "ref": "a" } }] }] },
      { "prefab": "prefabs/p.json", "id": "i", "override": { "Probe": { "Label": "x\u00e9" } } } ] })";
    {
        // A file that does not exist is an ordinary failure: no scene comes back.
        SceneBuild build = SceneBuilder::Build(Paths(), "scenes/f.json", 0);  // nothing written yet
        EXPECT_FALSE(build.scene);
    }
    Write("scenes/f.json", good);
    // If the seed were rejected, the loop below would pass without testing truncation at all.
    ASSERT_TRUE(SceneBuilder::Build(Paths(), "scenes/f.json", 0).scene) << "the seed itself is good";

    // Tries every proper prefix, from the empty text to the one lacking just the last brace. The
    // seed must end with that brace: with white space after it, the longest prefixes would be
    // complete and the assertion would fail.
    for (size_t n = 0; n < good.size(); ++n) {
        ExpectSceneOrOneError(good.substr(0, n));
        // Builds again from the file the helper has just written, because the helper alone would
        // also accept a scene.
        ASSERT_FALSE(SceneBuilder::Build(Paths(), "scenes/f.json", 0).scene)
            << "a truncated file never loads";
    }
    // The fixed seed makes mt19937 give the same sequence on every run, so a failing text can be
    // produced again.
    std::mt19937 random(20240611);
    for (int i = 0; i < 400; ++i) {
        std::string text = good;
        // Changes one to four bytes in turn: i = 0 changes one, i = 3 four, i = 4 one again. The
        // same position may be hit twice.
        for (int k = 0; k < 1 + i % 4; ++k)
            text[random() % text.size()] = static_cast<char>(random() % 256);
        // A changed text may still be valid, for instance with another letter in a label, so
        // either outcome is accepted here.
        ExpectSceneOrOneError(text);
    }
    // Pure noise, zero bytes included; the string carries its length, so a zero byte does not end
    // it.
    std::string noise(2000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() % 256);
    ExpectSceneOrOneError(noise);
}

TEST_F(SceneFuzzTest, DeepNestingAndPrefabBombsAreRefused) {
    // Without a depth limit, recursion over such nesting could use up the stack. The first text is
    // all brackets, the second hides them under "nodes", where the builder expects its list.
    ExpectSceneOrOneError(std::string(100000, '[') + std::string(100000, ']'));
    ExpectSceneOrOneError("{ \"nodes\": " + std::string(5000, '[') + std::string(5000, ']') + "}");

    // Children nested as deep as the JSON allows, made deeper still by prefabs nesting prefabs.
    std::string deep = "{ \"id\": \"leaf\" }";
    // Each pass wraps the text in one more parent, so the leaf ends up 61 nodes deep.
    for (int i = 0; i < 60; ++i)
        deep = "{ \"children\": [" + deep + "] }";
    // Level 0 puts 60 more parents around those 61 nodes, which makes 121. Each of the 11 levels
    // above adds 60, since an instance takes the place of the prefab's root, so deep11 would be
    // 781 nodes deep although no single file is nested that far.
    for (int level = 0; level < 12; ++level) {
        const std::string inner =
            level == 0 ? deep : "{ \"prefab\": \"prefabs/deep" + std::to_string(level - 1) + ".json\" }";
        std::string wrapped = inner;
        for (int i = 0; i < 60; ++i)
            wrapped = "{ \"children\": [" + wrapped + "] }";
        Write("prefabs/deep" + std::to_string(level) + ".json", "{ \"nodes\": [" + wrapped + "] }");
    }
    Write("scenes/deep.json", R"({ "nodes": [{ "prefab": "prefabs/deep11.json" }] })");
    SceneBuild deepBuild = SceneBuilder::Build(Paths(), "scenes/deep.json", 0);
    EXPECT_FALSE(deepBuild.scene);
    // Checks the reason as well, so that a missing file or a parse error cannot pass for the depth
    // limit.
    EXPECT_NE(deepBuild.error.find("nested deeper"), std::string::npos) << deepBuild.error;

    // Ten instances of the level below at every level: a billion nodes if nothing stopped it.
    Write("prefabs/bomb0.json", R"({ "nodes": [{ "components": [{ "type": "Probe" }] }] })");
    // The leaves multiply by ten at each level: 10 in bomb1, 100 in bomb2, 10^9 in bomb9. The tree
    // is only ten nodes deep, so a depth limit does not help and the total has to be limited while
    // building.
    for (int level = 1; level <= 9; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + "{ \"prefab\": \"prefabs/bomb" +
                        std::to_string(level - 1) + ".json\" }";
        Write("prefabs/bomb" + std::to_string(level) + ".json",
              "{ \"nodes\": [{ \"children\": [" + children + "] }] }");
    }
    Write("scenes/bomb.json", R"({ "nodes": [{ "prefab": "prefabs/bomb9.json" }] })");
    SceneBuild bomb = SceneBuilder::Build(Paths(), "scenes/bomb.json", 0);
    EXPECT_FALSE(bomb.scene);
    // The message shows that the limit on the amount stopped the build, not some other fault in
    // the files.
    EXPECT_NE(bomb.error.find("more than"), std::string::npos) << bomb.error;
}

}  // namespace

/*
 * Writes a small content folder to a temporary place, runs ContentValidator over it and compares
 * the problems it reports. CleanContent gives the faultless files, Validate turns a file map into
 * a list of problems, and Lines makes them readable. The table kBroken drives most of the checks:
 * each row makes one change to the clean content and names the kind, the file and the text of the
 * first problem. This works only while the clean content itself gives no problem, which has a test
 * of its own. The last tests cover what one change cannot show: several faults together, a shared
 * prefab and a chosen list of scenes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/reflect/AssetRef.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Material.h"
#include "support/TempFolder.h"
#include "validate/ContentValidator.h"

using Kind = tw::ContentProblem::Kind;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Component types the fixtures name: a receiver of the clip's event, and a probe with a field of each
// kind that can go wrong.
class ValidateTarget : public tw::Component {
public:
    // Empty because the validator needs just the registered name: the clip's event "Ping" is
    // looked up among the methods of the node's components.
    void Ping() {}
    static void Reflect(tw::TypeBuilder<ValidateTarget>& type) { type.Method("Ping", &ValidateTarget::Ping); }
};

// Its fields cover a number, an audio event name, a reference to a node, one to a component and a
// table with one entry per level.
class ValidateProbe : public tw::Component {
public:
    float Speed = 0.0f;
    std::string Sound;
    tw::Ref<tw::Node> Target;
    tw::Ref<ValidateTarget> Receiver;
    std::vector<float> Times;  // one per level
    // Registered here but not on ValidateTarget. A clip that calls "Pong" on the prefab's inner
    // node thus names a method that exists, though on no component of that node. "Pang" is
    // registered by none of these types and is reported as a different kind.
    void Pong() {}
    // PerLevel marks the field named just before it, Times, so a field added between the two would
    // take the mark away from it.
    static void Reflect(tw::TypeBuilder<ValidateProbe>& type) {
        type.Field("Speed", &ValidateProbe::Speed)
            .Field("Sound", &ValidateProbe::Sound)
            .Field("Target", &ValidateProbe::Target)
            .Field("Receiver", &ValidateProbe::Receiver)
            .Field("Times", &ValidateProbe::Times)
            .PerLevel()
            .Method("Pong", &ValidateProbe::Pong);
    }
};

// A component that cannot work without its wire and its look, as a coin operator without its dispenser.
class ValidateWired : public tw::Component {
public:
    tw::Ref<tw::Node> Wire;
    tw::AssetRef<tw::Material> Look;
    // Left unset in both the scene and the prefab, so the clean content also shows that an empty
    // optional reference is no problem.
    tw::Ref<tw::Node> Spare;  // optional
    static void Reflect(tw::TypeBuilder<ValidateWired>& type) {
        // Required applies to the field before it, so it is written once for Wire and once for
        // Look.
        type.Field("Wire", &ValidateWired::Wire).Required().Field("Look", &ValidateWired::Look).Required();
        type.Field("Spare", &ValidateWired::Spare);
    }
};

// The JSON below names these types by their class names, and so do the expected messages. Renaming
// a class means changing both.
TW_REGISTER_COMPONENT(ValidateTarget)
TW_REGISTER_COMPONENT(ValidateProbe)
TW_REGISTER_COMPONENT(ValidateWired)

namespace {

using Files = std::map<std::string, std::string>;

// A small content folder that is clean: a scene with a prefab instance, references into it, an asset,
// an audio event, an animator whose clip calls a method of its node, a per-level table with an entry
// for each of the build list's two levels, and required references set in the scene and in the prefab.
Files CleanContent() {
    return {
        {"build.json",
         R"({ "scenes": ["scenes/s.json", "scenes/capture.json", "scenes/tutorial.json", "scenes/l1.json",
  "scenes/l2.json"] })"},
        {"scenes/capture.json", R"({ "nodes": [] })"},
        {"scenes/tutorial.json", R"({ "nodes": [] })"},
        {"scenes/l1.json", R"({ "nodes": [] })"},
        {"scenes/l2.json", R"({ "nodes": [] })"},
        {"audio/bank.json",
         R"({ "parameters": {}, "events": { "event:/Test/Ping": { "layers": [ { "synth": { "wave": "sine" } } ] } } })"},
        {"materials/ok.json", R"({ "shader": "Lit", "_Color": [1, 0, 0] })"},
        {"materials/look.json", R"({ "shader": "Lit" })"},
        {"animation/ping.controller.json",
         R"({ "states": [ { "name": "Go", "clip": "animation/ping.json" } ] })"},
        {"animation/ping.json", R"({ "length": 1, "events": [ { "time": 0.5, "function": "Ping" } ] })"},
        {"prefabs/part.json", R"({ "nodes": [ { "id": "top", "name": "Part", "children": [
  { "id": "inner", "name": "Inner", "components": [
    { "type": "ValidateTarget" },
    { "type": "ValidateWired", "Wire": { "ref": "inner" }, "Look": "materials/look.json" },
    { "type": "Animator", "Controller": "animation/ping.controller.json" } ] } ] } ] })"},
        {"scenes/s.json", R"({ "nodes": [
  { "id": "root", "name": "Root", "components": [
      { "type": "ValidateProbe", "Speed": 2, "Sound": "event:/Test/Ping",
        "Target": { "ref": "part/inner" }, "Receiver": { "ref": "part/inner" }, "Times": [1, 2] },
      { "type": "MeshRenderer", "Mesh": "box", "Material": "materials/ok.json" },
      { "type": "ValidateWired", "Wire": { "ref": "root" }, "Look": "materials/look.json" } ],
    "children": [
      { "prefab": "prefabs/part.json", "id": "part", "override": { "inner": { "position": [0, 1, 0] } } } ] }
] })"},
    };
}

// Writes the files, resolves the folder and checks it. With `scenes` empty the build list decides
// what is checked. The folder lives only as long as this call, so nothing in the result may be
// read back from disk.
std::vector<tw::ContentProblem> Validate(const Files& files, const std::vector<std::string>& scenes = {}) {
    tw::test::TempFolder folder;
    for (const auto& [path, text] : files)
        tw::test::TempFolder::WriteFile(folder / path, text);
    std::string error;
    auto paths = tw::ContentPaths::At(folder.Path(), error);
    if (!paths) {
        // Recorded as a failure because the empty list returned next would otherwise look like
        // clean content. ASSERT_ cannot be used here, since it needs a function returning void.
        ADD_FAILURE() << error;
        return {};
    }
    return ContentValidator(*paths).Check(scenes);
}

// One described problem per line. Used as the message of failed checks, and compared with "" so
// that a failure prints the problems themselves.
std::string Lines(const std::vector<tw::ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems)
        out += ContentValidator::Describe(p) + "\n";
    return out;
}

// One change to the clean content: `text` replaces `from` in `file` (the whole file when `from` is empty).
struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* file;
    // The first place where it occurs is replaced, so it must be long enough to hit the right one.
    const char* from;
    const char* text;
    // Compared with the first problem only.
    Kind kind;
    // Often not the file that was changed: a material that does not parse is reported where the
    // scene uses it, and a wrong clip event at the prefab that holds the Animator.
    const char* reportedFile;  // the file the problem line names
    const char* where;         // what the line says after it: node path, component, field, message
    // MissingPrefab gives 3: the prefab itself, and the probe's Target and Receiver, which both
    // point to part/inner.
    size_t count = 1;          // problems in all (a missing prefab also breaks the references into it)
};

// Rows for physics.json have an empty `from` because the clean content has no such file; the row
// creates it. PhysicsSettingsAFolder writes a file below that name instead, which makes
// physics.json a folder. ControllerThatDoesNotParse still leaves valid JSON, but a state without
// its name. Rows that add a collider or a body put it right after the MeshRenderer, on the root
// node.
const BrokenCase kBroken[] = {
    {"NotJson", "scenes/s.json", "", R"({ "nodes": [ }")", Kind::File, "scenes/s.json", "(line 1)"},
    {"UnknownType", "scenes/s.json", R"("type": "ValidateProbe")", R"("type": "ValidateProbee")",
     Kind::ComponentType, "scenes/s.json", "Root / ValidateProbee: unknown component type"},
    {"UnknownField", "scenes/s.json", R"("Speed": 2)", R"("Sped": 2)", Kind::Field, "scenes/s.json",
     "Root / ValidateProbe.Sped: ValidateProbe has no field \"Sped\""},
    {"WrongKind", "scenes/s.json", R"("Speed": 2)", R"("Speed": "fast")", Kind::Value, "scenes/s.json",
     "Root / ValidateProbe.Speed: expected a number, found string (line 3); the field takes a value of kind "
     "\"number\""},
    {"MissingReference", "scenes/s.json", R"("Target": { "ref": "part/inner" })",
     R"("Target": { "ref": "part/iner" })", Kind::Reference, "scenes/s.json",
     "Root / ValidateProbe.Target: reference to missing id \"part/iner\""},
    {"ReferenceOfWrongType", "scenes/s.json", R"("Receiver": { "ref": "part/inner" })",
     R"("Receiver": { "ref": "root" })", Kind::Reference, "scenes/s.json",
     "Root / ValidateProbe.Receiver: id \"root\" has no component of the field's type"},
    {"MissingAsset", "scenes/s.json", "materials/ok.json", "materials/gone.json", Kind::Asset,
     "scenes/s.json", "Root / MeshRenderer.Material: file \"materials/gone.json\" not found"},
    {"AssetThatDoesNotParse", "materials/ok.json", "", "{ \"shader\": ", Kind::Asset, "scenes/s.json",
     "Root / MeshRenderer.Material: "},
    {"ControllerThatDoesNotParse", "animation/ping.controller.json", R"("name": "Go", )", "", Kind::Asset,
     "prefabs/part.json", "Root/part/Inner / Animator.Controller: animation/ping.controller.json:"},
    {"UnknownAudioEvent", "scenes/s.json", "event:/Test/Ping", "event:/Test/Pong", Kind::Text,
     "scenes/s.json", "Root / ValidateProbe.Sound: no audio event \"event:/Test/Pong\" in audio/bank.json"},
    {"AnimationEventWithoutReceiver", "animation/ping.json", "Ping", "Pong", Kind::AnimationEvent,
     "prefabs/part.json",
     "Root/part/Inner / Animator.Controller: clip \"animation/ping.json\" calls \"Pong\" at 0.5 s, and no "
     "component of this node registers a method of that name; add a component that has it (ValidateProbe)"},
    {"UnknownEventFunction", "animation/ping.json", "Ping", "Pang", Kind::Asset, "prefabs/part.json",
     "Root/part/Inner / Animator.Controller: "},
    {"MissingPrefab", "scenes/s.json", "prefabs/part.json", "prefabs/gone.json", Kind::Prefab,
     "scenes/s.json", "Root/part / prefab: ", 3},
    {"FaultInsidePrefab", "prefabs/part.json", R"({ "type": "ValidateTarget" })",
     R"({ "type": "ValidateTarget", "Loud": true })", Kind::Field, "prefabs/part.json",
     "Root/part/Inner / ValidateTarget.Loud: ValidateTarget has no field \"Loud\""},
    {"OverrideWithoutTarget", "scenes/s.json", R"("inner": { "position")", R"("innr": { "position")",
     Kind::Override, "scenes/s.json", "Root/part / innr: no inner id or component type \"innr\""},
    {"UnknownNodeKey", "scenes/s.json", R"("name": "Root")", R"("nam": "Root")", Kind::NodeKey,
     "scenes/s.json", "root / nam: unknown node key \"nam\""},
    {"DuplicateId", "scenes/s.json", R"("type": "MeshRenderer")", R"("type": "MeshRenderer", "id": "root")",
     Kind::Id, "scenes/s.json", "Root / MeshRenderer.id: duplicate id \"root\""},
    {"UnknownLayer", "scenes/s.json", R"("name": "Root")", R"("name": "Root", "layer": "Nowhere")",
     Kind::Value, "scenes/s.json", "Root / layer: unknown layer \"Nowhere\""},
    {"MissingSceneOfTheBuild", "build.json", "scenes/s.json", "scenes/gone.json", Kind::File,
     "scenes/gone.json", "not found"},
    {"ShortLevelTable", "scenes/s.json", R"("Times": [1, 2])", R"("Times": [1])", Kind::LevelTable,
     "scenes/s.json", "Root / ValidateProbe.Times: 1 entry for the 2 levels of the build list"},
    {"LevelTableLeftOut", "scenes/s.json", R"(, "Times": [1, 2])", "", Kind::LevelTable, "scenes/s.json",
     "Root / ValidateProbe.Times: 0 entries for the 2 levels of the build list"},
    {"RequiredReferenceLeftOut", "scenes/s.json", R"("Wire": { "ref": "root" }, )", "", Kind::Required,
     "scenes/s.json", "Root / ValidateWired.Wire: required, and not set"},
    {"RequiredReferenceNull", "scenes/s.json", R"("Wire": { "ref": "root" })", R"("Wire": null)",
     Kind::Required, "scenes/s.json", "Root / ValidateWired.Wire: required, and not set (line 6)"},
    {"RequiredAssetNull", "scenes/s.json", R"(, "Look": "materials/look.json" } ])", R"(, "Look": null } ])",
     Kind::Required, "scenes/s.json", "Root / ValidateWired.Look: required, and not set"},
    // A prefab's wire cut by an instance: the line names the prefab's component, on the instance's node.
    {"RequiredReferenceNulledByAnOverride", "scenes/s.json", R"("inner": { "position": [0, 1, 0] })",
     R"("inner/ValidateWired": { "Wire": null })", Kind::Required, "prefabs/part.json",
     "Root/part/Inner / ValidateWired.Wire: required, and not set"},
    // What the game refuses, the validator refuses: the same checks, where the values are read.
    {"EmptyBuildList", "build.json", "", R"({ "scenes": [] })", Kind::File, "build.json",
     "the list is empty"},
    {"SolverIterationsThatHang", "physics.json", "", R"({ "solverIterations": 1000000000 })", Kind::File,
     "physics.json", "\"solverIterations\" must be a whole number from 1 to 1000"},
    {"NoSolverIterations", "physics.json", "", R"({ "solverIterations": 0 })", Kind::File, "physics.json",
     "\"solverIterations\""},
    {"NegativeMargin", "physics.json", "", R"({ "collisionMargin": -0.01 })", Kind::File, "physics.json",
     "\"collisionMargin\" must be a number from 0 to 1"},
    {"BadLayerMatrix", "physics.json", "", R"({ "collisionMatrix": { "ignore": [["Default", "Nowhere"]] } })",
     Kind::File, "physics.json", "names a layer that has no name"},
    {"HugeGravity", "physics.json", "", R"({ "gravity": [0, 1e39, 0] })", Kind::File, "physics.json",
     "\"gravity\" must be an array of 3 numbers"},
    {"PhysicsSettingsAFolder", "physics.json/x", "", "{}", Kind::File, "physics.json", "not a regular file"},
    {"ZeroScale", "scenes/s.json", R"("name": "Root")", R"("name": "Root", "scale": [1, 0, 1])", Kind::Value,
     "scenes/s.json", "Root / scale: must be above 0"},
    {"FarPosition", "scenes/s.json", R"("name": "Root")", R"("name": "Root", "position": [1e308, 0, 0])",
     Kind::Value, "scenes/s.json", "Root / position: number 1e+308 out of range"},
    {"ZeroRadius", "scenes/s.json", R"("Material": "materials/ok.json" })",
     R"("Material": "materials/ok.json" }, { "type": "SphereCollider", "Radius": 0 })", Kind::Value,
     "scenes/s.json", "Root / SphereCollider.Radius: 0 is out of range: must be above 0"},
    {"NegativeMass", "scenes/s.json", R"("Material": "materials/ok.json" })",
     R"("Material": "materials/ok.json" }, { "type": "RigidBody", "Mass": -1 })", Kind::Value,
     "scenes/s.json", "Root / RigidBody.Mass: -1 is out of range: must be above 0"},
    {"FlatBox", "scenes/s.json", R"("Material": "materials/ok.json" })",
     R"("Material": "materials/ok.json" }, { "type": "BoxCollider", "Size": [0.1, 0, 0.1] })", Kind::Value,
     "scenes/s.json", "Root / BoxCollider.Size: [0.1,0,0.1] is out of range: must be above 0"},
    {"BadBankEvent", "audio/bank.json", R"("events": {)",
     R"("events": { "event:/Test/Bad": { "layers": 3 },)", Kind::Bank, "audio/bank.json",
     "\"event:/Test/Bad\""},
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of BrokenCase.
// Without it a parameter is printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state; it ties the parameter type to the test below.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsReportedWithItsFileAndField) {
    const BrokenCase& c = GetParam();
    Files files = CleanContent();
    // Refers into the map, so the edit below changes `files` itself. A file the clean content
    // lacks is created empty here, which suits only rows with an empty `from`.
    std::string& text = files[c.file];
    if (std::string(c.from).empty()) {
        text = c.text;
    } else {
        const size_t at = text.find(c.from);
        // Stops a row whose text no longer occurs in the clean content, and shows what was looked
        // for. Otherwise the replace would start from an invalid position.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.text);
    }
    const auto problems = Validate(files);
    // Has to end the test when it fails, since problems[0] is read below.
    ASSERT_GE(problems.size(), 1u);
    // The exact number, so a fault that sets off further reports is noticed, not just one that is
    // missed.
    EXPECT_EQ(problems.size(), c.count) << Lines(problems);
    EXPECT_EQ(problems[0].kind, c.kind) << Lines(problems);
    const std::string line = ContentValidator::Describe(problems[0]);
    EXPECT_THAT(line, StartsWith(std::string(c.reportedFile) + ": "));
    // A part of the line is enough: some rows give only the path and field, where the rest of the
    // message comes from a parser.
    EXPECT_THAT(line, HasSubstr(c.where));
}

// Names each case after its row, so a failure reads as .../UnknownField and not as a number.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenContent, ::testing::ValuesIn(kBroken),
                         [](const auto& param) { return std::string(param.param.name); });

// The ground for the table above: a problem here would be added to those of the rows.
TEST(ContentValidator, CleanContentHasNoProblem) {
    EXPECT_EQ(Lines(Validate(CleanContent())), "");
}

TEST(ContentValidator, ReportsEveryProblemOfAFileNotOnlyTheFirst) {
    Files files = CleanContent();
    // Five faults in reading order: the type "Nothing", a bool for Speed, the key "positon", the
    // missing id "c" and a second "a". Times is given in both probes so that no level table
    // problem joins them.
    files["scenes/s.json"] = R"({ "nodes": [
  { "id": "a", "components": [ { "type": "Nothing" }, { "type": "ValidateProbe", "Speed": true, "Times": [1, 2] } ] },
  { "id": "b", "positon": [0, 0, 0], "components": [ { "type": "ValidateProbe", "Target": { "ref": "c" }, "Times": [1, 2] } ] },
  { "id": "a" }
] })";
    const auto problems = Validate(files);
    std::vector<Kind> kinds;
    for (const auto& p : problems)
        kinds.push_back(p.kind);
    // Fields are read once every node exists, so their problems come after those of the structure.
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::ComponentType, Kind::NodeKey, Kind::Id, Kind::Value, Kind::Reference}))
        << Lines(problems);
}

TEST(ContentValidator, AFaultInAPrefabIsOneLineHoweverManyInstancesShowIt) {
    Files files = CleanContent();
    // Two scenes show the prefab three times in all, twice in one and once in the other, so
    // repeats are tested both within a scene and across scenes.
    files["build.json"] = R"({ "scenes": ["scenes/s.json", "scenes/t.json"] })";
    files["prefabs/part.json"] =
        R"({ "nodes": [ { "components": [ { "type": "ValidateTarget", "Loud": 1 } ] } ] })";
    files["scenes/s.json"] =
        R"({ "nodes": [ { "prefab": "prefabs/part.json" }, { "prefab": "prefabs/part.json" } ] })";
    files["scenes/t.json"] = R"({ "nodes": [ { "prefab": "prefabs/part.json" } ] })";
    const auto problems = Validate(files);
    ASSERT_EQ(problems.size(), 1u) << Lines(problems);
    // The line names the prefab, where the mistake is, and none of the scenes that use it.
    EXPECT_EQ(problems[0].file, "prefabs/part.json");
}

TEST(ContentValidator, ChecksOnlyTheScenesAskedFor) {
    Files files = CleanContent();
    // Lies in the folder but not in build.json, so the first check does not come across it.
    files["scenes/broken.json"] = R"({ "nodes": [ { "components": [ { "type": "Nothing" } ] } ] })";
    EXPECT_EQ(Lines(Validate(files)), "");  // not in the build list
    // The list given takes the place of the build list, and the one unknown type is the single
    // problem.
    const auto problems = Validate(files, {"scenes/broken.json"});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "scenes/broken.json");
}

}  // namespace

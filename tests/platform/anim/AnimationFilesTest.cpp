/*
 * Checks loading of animator controllers and clips from JSON files, from the parser up to a
 * running scene. The good texts are written into a temporary folder, and ContentPaths opened on
 * that folder resolves the relative names inside them. The first test inspects the loaded
 * controller field by field, the second builds scenes that name a controller file and plays one
 * frame, and a parameterised table feeds malformed text straight to the parser. Errors come back
 * through a string that must stay on one line and name the file, the position and the field.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/anim/AnimationFiles.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneBuilder.h"
#include "platform/scene/World.h"
#include "support/TempFolder.h"

using namespace tw;

namespace {

// Receives the events of the files below.
class FileEventTarget : public Component {
public:
    // Does nothing when called; what counts is that the name is registered. An event whose
    // function no component type has is refused at load, as the row EventNobodyReceives shows with
    // "Dorp", so the clips below need a type with a Drop method.
    void Drop() {}
    static void Reflect(TypeBuilder<FileEventTarget>& type) { type.Method("Drop", &FileEventTarget::Drop); }
};

}  // namespace

// Makes the type known by its name, which the scene text and the component track in kGoodClip both
// use. A track on an unregistered name is refused, as the row TrackOnUnknownComponent shows.
TW_REGISTER_COMPONENT(FileEventTarget)

namespace {

// Covers the forms a controller file may take: a state with no clip, one with a clip file and one
// with an inline clip; an exit by trigger, by time and from any state. Conditions may leave out
// "mode" for a trigger or a bool, where "value": false asks for the parameter to be off, while an
// int needs a mode.
constexpr const char* kGoodController = R"({
  "parameters": [
    {"name": "insert", "type": "trigger"},
    {"name": "dancing", "type": "bool", "default": true},
    {"name": "stage", "type": "int", "default": 2}
  ],
  "states": [
    {"name": "Idle"},
    {"name": "Insert", "clip": "clips/insert.json", "speed": 2},
    {"name": "Dance", "clip": {"loop": true, "tracks": [
        {"property": "rotation.y", "curve": {"keys": [[0, 0], [1, 360]]}}]}}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Insert", "conditions": [{"parameter": "insert"}]},
    {"from": "Insert", "to": "Idle", "exitTime": 1},
    {"from": "*", "to": "Dance", "conditions": [{"parameter": "dancing", "value": false},
                                                {"parameter": "stage", "mode": "greater", "value": 2}]}
  ]
})";

// The events are listed latest first and no length is given, so the loader has to sort the events
// and work out the length. The property "Anything" is not one FileEventTarget reflects, and the
// clip still loads: the component type is checked at this point, the property is not.
constexpr const char* kGoodClip = R"({
  "tracks": [
    {"path": "Coin", "property": "position.y", "curve": {"keys": [[0, 0.1], [0.5, 0]]}},
    {"path": "Coin", "component": "FileEventTarget", "property": "Anything", "curve": "linear"}
  ],
  "events": [{"time": 0.5, "function": "Drop"}, {"time": 0.25, "function": "Drop", "argument": 2}]
})";

TEST(AnimationFiles, ControllerWithClipFileAndInlineClipLoadsOnceThroughTheAssetCache) {
    test::TempFolder folder;
    test::TempFolder::WriteFile(folder / "anim/coin.json", kGoodController);
    test::TempFolder::WriteFile(folder / "clips/insert.json", kGoodClip);
    std::string error;
    auto paths = ContentPaths::At(folder.Path(), error);
    ASSERT_TRUE(paths) << error;

    const AnimatorController* c = AnimationFiles::LoadController(*paths, "anim/coin.json", error);
    ASSERT_TRUE(c) << error;
    // Pointer equality, not equal content: the second load must return the object already cached.
    // Callers therefore share one controller and see each other's changes to it.
    EXPECT_EQ(c, AnimationFiles::LoadController(*paths, "anim/coin.json", error));
    EXPECT_EQ(c->SourcePath, "anim/coin.json");
    ASSERT_EQ(c->Parameters.size(), 3u);
    // Defaults of all parameter types are kept as floats, so true becomes 1.0.
    EXPECT_EQ(c->Parameters[1].DefaultValue, 1.0f);
    // The id is the hash of the name, the same value the animator's hash-taking calls accept.
    EXPECT_EQ(c->Parameters[2].Id, Animator::StringToHash("stage"));
    ASSERT_EQ(c->States.size(), 3u);
    EXPECT_EQ(c->States[0].Clip, nullptr);
    EXPECT_EQ(c->States[1].Speed, 2.0f);
    // The clip file is the cache's own copy, shared with anyone else who names it.
    EXPECT_EQ(c->States[1].Clip.get(), AnimationFiles::LoadClip(*paths, "clips/insert.json", error));
    const AnimationClip& insert = *c->States[1].Clip;
    // Coin's height ends at 0.5 and the last event is at 0.5 too, so it is the "linear" track,
    // ending at 1, that decides.
    EXPECT_EQ(insert.Length, 1.0f);  // the latest key or event ("linear" runs 0..1)
    ASSERT_EQ(insert.Events.size(), 2u);
    EXPECT_EQ(insert.Events[0].Time, 0.25f);  // sorted
    EXPECT_EQ(insert.Events[0].Argument, 2);
    EXPECT_EQ(insert.Tracks[0].Kind, ClipProperty::PositionY);
    EXPECT_EQ(insert.Tracks[1].Kind, ClipProperty::ComponentProperty);
    EXPECT_TRUE(c->States[2].Clip->Loop);
    // An inline clip has no file of its own, so its source is the controller's path, a '#' and the
    // JSON pointer to the clip.
    EXPECT_EQ(c->States[2].Clip->SourcePath, "anim/coin.json#/states/2/clip");
    ASSERT_EQ(c->Transitions.size(), 3u);
    EXPECT_EQ(c->Transitions[2].From, AnimatorTransition::AnyState);
    // The file says "value": false with no mode, and the loader turns that into a mode of its own
    // instead of comparing against a number.
    EXPECT_EQ(c->Transitions[2].Conditions[0].Mode, AnimatorConditionMode::IfNot);
    EXPECT_EQ(c->Transitions[2].Conditions[1].Mode, AnimatorConditionMode::Greater);
    EXPECT_TRUE(c->Transitions[1].HasExitTime);

    // A missing clip file is named by the controller's error line.
    test::TempFolder::WriteFile(folder / "anim/broken.json",
                                R"({"states": [{"name": "A", "clip": "clips/missing.json"}]})");
    // One message has to carry both ends of the problem: the controller file with the position and
    // pointer of the reference, and the path of the clip that could not be found.
    EXPECT_FALSE(AnimationFiles::LoadController(*paths, "anim/broken.json", error));
    EXPECT_NE(error.find("anim/broken.json:1:"), std::string::npos) << error;
    EXPECT_NE(error.find("clips/missing.json"), std::string::npos) << error;
    EXPECT_NE(error.find("/states/0/clip"), std::string::npos) << error;
}

TEST(AnimationFiles, ScenesNameControllerFilesAndABadOneStopsTheSceneWithOneLine) {
    test::TempFolder folder;
    test::TempFolder::WriteFile(folder / "anim/coin.json", kGoodController);
    test::TempFolder::WriteFile(folder / "clips/insert.json", kGoodClip);
    test::TempFolder::WriteFile(folder / "anim/bad.json", R"({"states": [{"name": "A", "speed": "fast"}]})");
    // A printf template: %s takes the controller path. The Animator stands on the second line of
    // the text, which is why the failing case expects the position to begin with
    // "scenes/s.json:2:".
    const char* scene = R"({"nodes": [{"id": "machine", "components": [
        {"type": "Animator", "Controller": "%s"}, {"type": "FileEventTarget"}],
        "children": [{"name": "Coin"}]}]})";
    std::string error;
    auto paths = ContentPaths::At(folder.Path(), error);
    ASSERT_TRUE(paths) << error;
    for (const char* controller : {"anim/coin.json", "anim/bad.json"}) {
        // The template is a few hundred characters at most with either path filled in, so it fits;
        // a much longer one would be cut off by snprintf and turn into broken JSON.
        char text[512];
        std::snprintf(text, sizeof text, scene, controller);
        test::TempFolder::WriteFile(folder / "scenes/s.json", text);
        SceneBuild build = SceneBuilder::Build(*paths, "scenes/s.json", 3);
        if (std::string(controller) == "anim/bad.json") {
            EXPECT_FALSE(build.scene);
            // The errors are nested: the scene's own position comes with the controller's. Column
            // 36 of bad.json is where the value "fast" starts, after 35 characters of text.
            EXPECT_NE(build.error.find("scenes/s.json:2:"), std::string::npos) << build.error;
            EXPECT_NE(build.error.find("anim/bad.json:1:36: expected a number"), std::string::npos)
                << build.error;
            EXPECT_EQ(build.error.find('\n'), std::string::npos);
            continue;
        }
        ASSERT_TRUE(build.scene) << build.error;
        World world;
        AnimationSystem animation;
        world.AddSystem(&animation);
        world.Time().SetFixedFrameTime(0.1f);
        // The scene is moved into the world, so from here on it is reached through the returned
        // reference; build.scene no longer holds it.
        Scene& attached = world.AttachScene(std::move(build.scene));
        auto* animator = attached.Root(0)->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->Controller);
        // Set before the first frame, so that frame both leaves Idle and plays the start of
        // Insert. Were the move to take a frame of its own, Coin would still be at its starting
        // height below.
        animator->SetTrigger("insert");
        world.Frame(0.0);
        EXPECT_TRUE(animator->IsInState("Insert"));
        // The clip keys Coin's height: 0.1 at 0 falling to 0 at 0.5 s; this frame played 0.2 s of it (speed
        // 2).
        EXPECT_LT(attached.Root(0)->Find("Coin")->LocalPosition().y, 0.1f);
    }
}

// One row of the table: a malformed controller text and the parts its error line must contain.
struct BadFile {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    const char* text;
    const char* where;    // "line:column" expected in the message
    const char* pointer;  // the field named
    const char* says;
};

class BadControllerFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadControllerFiles, AreRefusedWithOneLineNamingFileLineAndField) {
    const BadFile& bad = GetParam();
    std::string error;
    // The null argument stands where a content folder would be given. Without one a clip named by
    // path cannot be opened, which is what the row ClipPathWithoutContent expects to be told;
    // inline clips still parse.
    EXPECT_FALSE(AnimationFiles::ParseController("anim/bad.json", bad.text, nullptr, error));
    // rfind with position 0 can match only at the start, so this is a "starts with" test: the
    // message must open with file, line and column.
    EXPECT_EQ(error.rfind(std::string("anim/bad.json:") + bad.where + ": ", 0), 0u) << error;
    // The closing bracket is left out on purpose of the pattern, so a row's pointer also matches a
    // longer one that begins with it.
    EXPECT_NE(error.find(std::string("(at ") + bad.pointer), std::string::npos) << error;
    EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Lines and columns count from 1. An unknown key is reported at the key itself, a bad value at the
// value, and something missing at the object that lacks it: in TransitionThatNeverFires 44
// characters precede the transition's opening brace, hence 1:45. Broken JSON is reported where
// reading stopped, so a text of 12 characters gives 1:13. After a change to a row's text, its
// column has to be counted again.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllerFiles,
    ::testing::Values(
        BadFile{"NotJson", "{\"states\": [", "1:13", "/states", "JSON"},
        BadFile{"NoStates", "{}", "1:1", "the top", "missing \"states\""},
        BadFile{"UnknownKey", "{\"states\": [{\"name\": \"A\"}],\n \"stats\": 1}", "2:2", "/stats",
                "unknown key \"stats\""},
        BadFile{"DuplicateState", "{\"states\": [{\"name\": \"A\"}, {\"name\": \"A\"}]}", "1:37",
                "/states/1/name", "declared twice"},
        BadFile{"BadSpeed", "{\"states\": [{\"name\": \"A\", \"speed\": \"fast\"}]}", "1:36",
                "/states/0/speed", "expected a number"},
        BadFile{"ClipPathWithoutContent", "{\"states\": [{\"name\": \"A\", \"clip\": \"x.json\"}]}", "1:35",
                "/states/0/clip", "inline"},
        BadFile{"UnknownParameterType",
                "{\"parameters\": [{\"name\": \"p\", \"type\": \"number\"}], \"states\": []}", "1:39",
                "/parameters/0/type", "use trigger, bool, int or float"},
        BadFile{"TransitionToNowhere",
                "{\"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"A\", \"to\": \"B\"}]}",
                "1:65", "/transitions/0/to", "no state named \"B\""},
        BadFile{"TransitionThatNeverFires",
                "{\"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"*\", \"to\": \"A\"}]}",
                "1:45", "/transitions/0", "needs \"conditions\", an \"exitTime\""},
        BadFile{"ConditionOnUnknownParameter",
                "{\"states\": [{\"name\": \"A\"}], \"transitions\": [{\"from\": \"A\", \"to\": \"A\", "
                "\"conditions\": [{\"parameter\": \"go\"}]}]}",
                "1:99", "/transitions/0/conditions/0/parameter", "no parameter named \"go\""},
        BadFile{
            "IntConditionWithoutMode",
            "{\"parameters\": [{\"name\": \"n\", \"type\": \"int\"}], \"states\": [{\"name\": \"A\"}], "
            "\"transitions\": [{\"from\": \"A\", \"to\": \"A\", \"conditions\": [{\"parameter\": \"n\"}]}]}",
            "1:131", "/transitions/0/conditions/0", "missing \"mode\""},
        BadFile{"TrackOnUnknownNodeProperty",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"tracks\": [{\"property\": \"pos.x\", "
                "\"curve\": \"linear\"}]}}]}",
                "1:60", "/states/0/clip/tracks/0/property", "unknown node property \"pos.x\""},
        BadFile{"TrackOnUnknownComponent",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"tracks\": [{\"component\": \"Nope\", "
                "\"property\": \"x\", "
                "\"curve\": \"linear\"}]}}]}",
                "1:61", "/states/0/clip/tracks/0/component", "unknown component type \"Nope\""},
        BadFile{"BadCurve",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"tracks\": [{\"property\": \"active\", "
                "\"curve\": 3}]}}]}",
                "1:79", "/states/0/clip/tracks/0/curve", "curve"},
        BadFile{"EventNobodyReceives",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"events\": [{\"time\": 0, \"function\": "
                "\"Dorp\"}]}}]}",
                "1:71", "/states/0/clip/events/0/function", "no component type has a method \"Dorp\""},
        BadFile{"EventAfterTheEnd",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"length\": 1, \"events\": [{\"time\": 2, "
                "\"function\": "
                "\"Drop\"}]}}]}",
                "1:46", "/states/0/clip/length", "after the end"},
        BadFile{"NegativeEventTime",
                "{\"states\": [{\"name\": \"A\", \"clip\": {\"events\": [{\"time\": -1, \"function\": "
                "\"Drop\"}]}}]}",
                "1:56", "/states/0/clip/events/0/time", "at least 0"}),
    [](const ::testing::TestParamInfo<BadFile>& row) { return std::string(row.param.name); });

}  // namespace

/*
 * Checks the replay file format and the limits derived from it, without playing a level. A replay
 * is saved and loaded, parsed from text edited by hand, and refused with a message that leads to
 * the fault. The later tests cover what surrounds a file: the frame limit a player computes from
 * an accepted replay, and the star times read from a core scene. Failures come back as an empty
 * result or as text in the error string, so the tests look at both.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/scene/World.h"
#include "replay/LevelStarTimes.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "support/TempFolder.h"

namespace {

TEST(ReplayFile, SavedFileReadsBackTheSameAndHandEditsAreOrderedByFrame) {
    Replay replay;
    replay.Scene = "scenes/level2.json";
    replay.FrameTime = 1.0f / 50.0f;
    // Already in frame order, so the loop below can compare events by index after loading.
    replay.Events = {{30, ReplayInput::Dispense}, {200, ReplayInput::Down}, {236, ReplayInput::Up}};
    replay.LapMilliseconds = 9183;
    replay.Stars = 2;
    tw::test::TempFolder temp;
    std::string error;
    ASSERT_TRUE(replay.Save(temp / "run.json", error)) << error;
    std::optional<Replay> back = Replay::Load(temp / "run.json", error);
    // Fatal, because the checks that follow read through the optional.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Scene, replay.Scene);
    // Compared exactly, not nearly: the frame time has to survive being written as text, since a
    // replay run at even a slightly different step could drift from the recorded one.
    EXPECT_EQ(back->FrameTime, replay.FrameTime);
    ASSERT_EQ(back->Events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->Events[i].Frame, replay.Events[i].Frame);
        EXPECT_EQ(back->Events[i].Input, replay.Events[i].Input);
    }
    EXPECT_EQ(back->LapMilliseconds, 9183);
    EXPECT_EQ(back->Stars, 2);

    // Out of order by hand: sorted by frame, a frame's own events keep their order (down before up).
    back = Replay::Parse("edited.json", R"({"scene": "scenes/level1.json", "events": [
        {"frame": 90, "input": "down"}, {"frame": 90, "input": "up"}, {"frame": 30, "input": "dispense"}]})",
                         error);
    ASSERT_TRUE(back) << error;
    // Fields left out of the file take their defaults: the frame time falls back to the constant,
    // and the lap stays empty instead of reading as zero.
    EXPECT_EQ(back->FrameTime, Replay::DefaultFrameTime);
    EXPECT_FALSE(back->LapMilliseconds);
    ASSERT_EQ(back->Events.size(), 3u);
    EXPECT_EQ(back->Events[0].Input, ReplayInput::Dispense);
    // Down and up share frame 90, so the sort has to be stable. With the two swapped, the finger
    // would be released before it was pressed and then stay down.
    EXPECT_EQ(back->Events[1].Input, ReplayInput::Down);
    EXPECT_EQ(back->Events[2].Input, ReplayInput::Up);
}

TEST(ReplayFile, ABadFileIsRefusedNamingFileLineAndField) {
    struct Case {
        const char* text;
        const char* where;  // expected in the message: position and field
    };
    // Faults of syntax or of an unknown input name are placed by line and column, faults of a
    // value by its path. In the first case column 66, counted from 1, is the opening quote of
    // "tap". Misspelt or extra keys are refused as well, so that "framTime" cannot silently leave
    // the default in force.
    const Case cases[] = {
        {R"({"scene": "scenes/level1.json", "events": [{"frame": 3, "input": "tap"}]})", "1:66"},
        {R"({"scene": "scenes/level1.json", "events": [{"frame": -1, "input": "up"}]})", "/events/0/frame"},
        {R"({"scene": "scenes/level1.json", "events": [{"frame": 2.5, "input": "up"}]})", "/events/0/frame"},
        {R"({"scene": "scenes/level1.json", "events": [{"input": "up"}]})", "no \"frame\""},
        {R"({"scene": "scenes/level1.json", "events": [{"frame": 1, "input": "up", "x": 1}]})",
         "/events/0/x"},
        {R"({"scene": "scenes/level1.json", "events": {}})", "/events"},
        {R"({"scene": "scenes/level1.json", "frameTime": 0, "events": []})", "/frameTime"},
        {R"({"scene": "scenes/level1.json", "frameTime": 1, "events": []})", "/frameTime"},
        {R"({"scene": "scenes/level1.json", "stars": 4, "events": []})", "/stars"},
        {R"({"scene": "scenes/level1.json", "lapMilliseconds": "9 s", "events": []})", "/lapMilliseconds"},
        {R"({"scene": "scenes/level1.json", "framTime": 0.02, "events": []})", "/framTime"},
        {R"({"scene": "", "events": []})", "/scene"},
        {R"({"events": []})", "no \"scene\""},
        {R"({"scene": "scenes/level1.json"})", "no \"events\""},
        {R"({"scene": "scenes/level1.json", "events": [)", "run.json:1:"},
        {R"([1, 2])", "run.json:1:1"},
        // Files that once ran for billions of frames before a run was given up.
        {R"({"scene": "scenes/level1.json", "frameTime": 1e-7, "events": []})", "/frameTime"},
        {R"({"scene": "scenes/level1.json", "events": [{"frame": 2147483000, "input": "down"}]})",
         "/events/0/frame"},
        {R"({"scene": "scenes/level1.json", "events": [{"frame": 1e400, "input": "down"}]})",
         "number overflow"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::Parse("run.json", c.text, error)) << c.text;
        // The name passed to the parser has to appear in each message, since the text alone does
        // not tell which file it came from.
        EXPECT_NE(error.find("run.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << "\n" << error;
    }
    std::string error;
    // A file that cannot be opened also has to be named in the message.
    EXPECT_FALSE(Replay::Load("/nonexistent/run.json", error));
    EXPECT_NE(error.find("/nonexistent/run.json"), std::string::npos) << error;
}

// The give-up rule in simulated time: whatever a file the reader accepts says (its latest event, its frame
// time, the level's bronze time), a run that never reaches the goal stops within a bounded number of frames.
TEST(ReplayFile, EveryAcceptedReplayEndsWithinABoundedNumberOfFrames) {
    std::string error;
    // An extreme file that is still accepted: 71999 frames of about 1/240 s put its last event
    // just short of 300 s.
    const std::optional<Replay> longest = Replay::Parse(
        "run.json",
        R"({"scene": "s.json", "frameTime": 0.004166667, "events": [{"frame": 71999, "input": "down"}]})",
        error);
    ASSERT_TRUE(longest) << error;
    StarThreshold endless;
    // The largest int stands for a bronze time without a useful limit; the player has to cap it,
    // or the frame limit would grow with it.
    endless.BronzeThreshold = std::numeric_limits<int>::max();
    const LevelStarTimes stars({endless});
    tw::World world;
    // The latest event, the longest bronze time and the margin are added up in seconds and divided
    // by the shortest frame. Dividing by 1000.0 keeps fractions of a second, and the extra frame
    // makes up for the cast rounding down.
    const long bound = static_cast<long>((Replay::MaxEventSeconds + (ReplayPlayer::MaxBronzeMilliseconds +
                                                                     ReplayPlayer::GiveUpMarginMilliseconds) /
                                                                        1000.0) /
                                         Replay::MinFrameTime) +
                       1;
    // Only the limit is asked for and no frame is run, so the test stays quick.
    EXPECT_LE(ReplayPlayer(world, *longest, stars, 0).FrameLimit(), bound);
    EXPECT_LE(bound, 200000) << "seconds of headless frames, not hours";
}

// The core scene read for a replay's star times: a field of the wrong type anywhere is a line, not an abort.
TEST(ReplayFile, StarTimesFromABadCoreSceneAreALineNotAnAbort) {
    tw::test::TempFolder temp;
    // The build list stays the same through the loop; only the core scene it names is replaced.
    tw::test::TempFolder::WriteFile(temp / "build.json", R"({"scenes": ["scenes/core.json"]})");
    // In turn: a number as a component type beside a number for the threshold list, a threshold
    // too large for a double, and children and components that are not arrays.
    const char* cores[] = {
        R"({"nodes": [{"components": [{"type": 5}, {"type": "StarThresholdManager", "LevelThresholds": 3}]}]})",
        R"({"nodes": [{"components": [{"type": "StarThresholdManager", "LevelThresholds": [{"BronzeThreshold": 1e400}]}]}]})",
        R"({"nodes": [{"children": 7, "components": {"type": "StarThresholdManager"}}]})",
    };
    for (const char* core : cores) {
        SCOPED_TRACE(core);
        tw::test::TempFolder::WriteFile(temp / "scenes" / "core.json", core);
        std::string error;
        const std::optional<tw::ContentPaths> paths = tw::ContentPaths::At(temp.Path(), error);
        ASSERT_TRUE(paths) << error;
        const std::optional<tw::BuildList> builds = tw::BuildList::Load(*paths, error);
        ASSERT_TRUE(builds) << error;
        // Cleared so that the text checked below can only come from reading the star times.
        error.clear();
        const LevelStarTimes stars = LevelStarTimes::Read(*paths, *builds, error);
        EXPECT_NE(error.find("scenes/core.json"), std::string::npos) << error;
        // A core scene that cannot be read leaves no thresholds, so a caller has to expect null
        // here.
        EXPECT_EQ(stars.Thresholds(0), nullptr);
    }
}

}  // namespace

/*
 * Runs whole levels without a player and checks that recording and playback agree. A recording
 * listens to a rig's runtime and writes a replay when finished; playing a replay builds a runtime
 * of its own and returns an outcome, or nothing if the run could not start; the command on top
 * turns that into an exit status and a stamped copy. Most expectations come from the first level's
 * reference replay. Input and storage are set up per run, so a rig is closed before another
 * runtime plays.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/ReplayRun.h"
#include "platform/input/Input.h"
#include "support/GameRig.h"

namespace {

using tw::test::GameRig;

// Puts a Return key event in the input queue, to be handled by a later frame. A press needs both
// kinds: without the release the key would still count as held at the next dispense.
void EnterKey(tw::InputEvent::Kind kind) {
    tw::InputEvent e;
    e.kind = kind;
    e.key = tw::Key::Return;
    tw::Input::Enqueue(e);
}

// The first level's reference run: the level's own inputs, so the tests follow the level when it is retuned.
Replay Reference() {
    std::string error;
    std::optional<Replay> replay =
        Replay::Load(std::filesystem::path(TW_SOURCE_DIR) / "content/replays/level1.json", error);
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value. On
    // failure an empty replay is returned, and the first test stops on its empty event list.
    EXPECT_TRUE(replay && replay->LapMilliseconds && replay->Stars) << error;
    return replay.value_or(Replay());
}

TEST(ReplayRun, ARecordedSoloRunPlaysBackToTheSameLapAndStars) {
    const Replay reference = Reference();
    ASSERT_FALSE(reference.Events.empty());
    // Declared outside the block so that the take outlives the rig that produced it.
    std::optional<Replay> recorded;
    {
        GameRig rig(GameRig::Solo("scenes/level1.json"), reference.FrameTime);
        ASSERT_TRUE(rig.Ok());
        // The recording starts before the first frame, so its frame numbers count from the same
        // zero as the reference's.
        ReplayRecording recording(rig.Runtime());
        // Played as a player gives it: Enter for the dispense action, Space for the finger.
        size_t next = 0;
        // The 300 frames after the last event leave the ball time to reach the goal and the lap to
        // be reported.
        for (long frame = 0; frame <= reference.Events.back().Frame + 300; ++frame) {
            bool enter = false;
            // Several events may share a frame, so this takes as many as are due. It relies on the
            // events being in frame order: one out of place would hold back the rest.
            for (; next < reference.Events.size() && reference.Events[next].Frame == frame; ++next) {
                switch (reference.Events[next].Input) {
                    case ReplayInput::Dispense:
                        EnterKey(tw::InputEvent::Kind::KeyDown);
                        enter = true;
                        break;
                    case ReplayInput::Down:
                        tw::Input::Press(tw::PointerSource::Key);
                        break;
                    case ReplayInput::Up:
                        tw::Input::Release(tw::PointerSource::Key);
                        break;
                }
            }
            // Input is given before the frame runs, so that the frame with the event's number is
            // the one that sees it.
            rig.Frames(1);
            if (enter) EnterKey(tw::InputEvent::Kind::KeyUp);
        }
        const std::filesystem::path file = rig.Folder() / "take.json";
        ASSERT_TRUE(recording.Finish(file.string()));
        std::string error;
        // Read back inside the block, because the folder belongs to the rig.
        recorded = Replay::Load(file, error);
        ASSERT_TRUE(recorded) << error;
    }
    EXPECT_EQ(recorded->Scene, "scenes/level1.json");
    EXPECT_EQ(recorded->FrameTime, reference.FrameTime);
    ASSERT_EQ(recorded->Events.size(), reference.Events.size());
    // Recorded frames have to match exactly. An event that is one frame late would already show
    // that live input and replayed input enter the game at different points.
    for (size_t i = 0; i < reference.Events.size(); ++i) {
        EXPECT_EQ(recorded->Events[i].Frame, reference.Events[i].Frame) << i;
        EXPECT_EQ(recorded->Events[i].Input, reference.Events[i].Input) << i;
    }
    // Fatal, since the lap is dereferenced further down.
    ASSERT_TRUE(recorded->LapMilliseconds);
    EXPECT_EQ(recorded->LapMilliseconds, reference.LapMilliseconds);
    EXPECT_EQ(recorded->Stars, reference.Stars);

    tw::test::PlayerFolders folders;  // a throw-away data folder for the replay's own runtime
    Options options = folders.Settings();
    // The second half of the round trip: the take just recorded, not the reference, is played in a
    // new runtime and has to give the same lap and stars.
    std::optional<ReplayPlayer::Outcome> played = PlayReplay(options, *recorded);
    ASSERT_TRUE(played);
    EXPECT_TRUE(played->GoalReached);
    EXPECT_EQ(played->LapMilliseconds, *recorded->LapMilliseconds);
    EXPECT_EQ(played->Stars, *recorded->Stars);
}

TEST(ReplayRun, TheFingersTapsAndReleasesAreRecordedByFrameWhateverPressesIt) {
    GameRig rig(GameRig::Solo("scenes/solo-test.json"));
    ASSERT_TRUE(rig.Ok());
    ReplayRecording recording(rig.Runtime());
    rig.Frames(10);
    // Ten frames, 0 to 9, have run, so this press belongs to frame 10.
    tw::Input::Press(tw::PointerSource::Key);  // Space
    rig.Frames(10);
    tw::Input::Release(tw::PointerSource::Key);
    rig.Frames(20);
    tw::Input::Press(tw::PointerSource::Touch, {100.0f, 100.0f});
    rig.Frames(5);
    tw::Input::Release(tw::PointerSource::Touch, {100.0f, 100.0f});
    rig.Frames(5);
    const std::filesystem::path file = rig.Folder() / "taps.json";
    ASSERT_TRUE(recording.Finish(file.string()));
    std::string error;
    std::optional<Replay> take = Replay::Load(file, error);
    ASSERT_TRUE(take) << error;
    EXPECT_EQ(take->Scene, "scenes/solo-test.json");
    // Running totals of the frames above: 10, 10 + 10, 20 + 20 and 40 + 5. The source of a press
    // is not kept, so key and touch give the same events.
    const std::vector<std::pair<long, ReplayInput>> expected = {
        {10, ReplayInput::Down}, {20, ReplayInput::Up}, {40, ReplayInput::Down}, {45, ReplayInput::Up}};
    ASSERT_EQ(take->Events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(take->Events[i].Frame, expected[i].first) << i;
        EXPECT_EQ(take->Events[i].Input, expected[i].second) << i;
    }
    EXPECT_FALSE(take->LapMilliseconds);  // no goal in this scene
    EXPECT_FALSE(take->Stars);
}

TEST(ReplayRun, NoRecordingWithoutALevelAndARunWithoutTheGoalIsGivenUp) {
    {
        GameRig rig(GameRig::Solo("scenes/level1.json"));
        ASSERT_TRUE(rig.Ok());
        ReplayRecording recording(rig.Runtime());  // never a frame: no level became active
        // With no level there is no scene to name, so finishing reports failure and leaves no file
        // behind.
        EXPECT_FALSE(recording.Finish((rig.Folder() / "none.json").string()));
        EXPECT_FALSE(std::filesystem::exists(rig.Folder() / "none.json"));
    }
    tw::test::PlayerFolders folders;
    Replay idle;  // never dispensed
    idle.Scene = "scenes/level1.json";
    std::optional<ReplayPlayer::Outcome> played = PlayReplay(folders.Settings(), idle);
    ASSERT_TRUE(played);
    // Giving up is still an outcome: the result is present, with the goal marked as not reached.
    EXPECT_FALSE(played->GoalReached);
    // The first level's bronze time, 20 s, plus the margin, at 60 frames a second.
    EXPECT_EQ(played->Frames, (20000 + ReplayPlayer::GiveUpMarginMilliseconds) * 60 / 1000);

    Options capped = folders.Settings();
    // A limit in the options that is lower than the give-up limit ends the run first.
    capped.frames = 100;
    played = PlayReplay(capped, idle);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->Frames, 100);

    idle.Scene = "scenes/nonexistent.json";
    // A scene that cannot be loaded gives no outcome at all, unlike a run that was given up.
    EXPECT_FALSE(PlayReplay(folders.Settings(), idle));
}

}  // namespace

namespace {

TEST(ReplayRun, TheReplayCommandsExitStatusAndStampedCopyFollowTheOutcome) {
    tw::test::PlayerFolders folders;
    struct Case {
        std::vector<ReplayEvent> events;
        int status;
        bool lap;
    };
    const Replay reference = Reference();
    // The reference events reach the goal, for status 0. The lone press at frame 30 never
    // dispenses a ball, so that run is given up, for status 1.
    const Case cases[] = {{reference.Events, 0, true}, {{{30, ReplayInput::Down}}, 1, false}};
    for (const Case& c : cases) {
        Replay replay;
        replay.Scene = "scenes/level1.json";
        replay.Events = c.events;
        replay.LapMilliseconds = 1;  // stale: the stamp replaces it
        replay.Stars = 0;
        std::string error;
        ASSERT_TRUE(replay.Save(folders.Folder() / "in.json", error)) << error;
        Options options = folders.Settings();
        options.replay = (folders.Folder() / "in.json").string();
        options.record = (folders.Folder() / "out.json").string();
        EXPECT_EQ(RunReplay(options), c.status);
        // The copy is written after a failed run too. It keeps the events, but the stale lap of 1
        // has to be gone and not carried over.
        std::optional<Replay> stamped = Replay::Load(options.record, error);
        ASSERT_TRUE(stamped) << error;
        EXPECT_EQ(stamped->Events.size(), c.events.size());
        EXPECT_EQ(stamped->LapMilliseconds.has_value(), c.lap);
        if (c.lap) {
            EXPECT_EQ(stamped->LapMilliseconds, reference.LapMilliseconds);
            EXPECT_EQ(stamped->Stars, reference.Stars);
        }
    }
    Options missing = folders.Settings();
    missing.replay = (folders.Folder() / "none.json").string();
    // A replay that does not exist fails with the same status as a run without the goal.
    EXPECT_EQ(RunReplay(missing), 1);
}

// An output the player asked for that cannot be made fails the run, and what was at its path is untouched:
// a FIFO is neither blocked on nor replaced, a device is not written to.
TEST(ReplayRun, AnOutputThatCannotBeMadeFailsTheRunAndTouchesNothing) {
    tw::test::PlayerFolders folders;
    std::string error;
    ASSERT_TRUE(Reference().Save(folders.Folder() / "in.json", error)) << error;
    const std::filesystem::path fifo = folders.Folder() / "out.fifo";
    // Nobody reads from this FIFO, so an ordinary open for writing would wait for a reader and
    // hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    Options record = folders.Settings();
    record.replay = (folders.Folder() / "in.json").string();
    record.record = fifo.string();
    EXPECT_EQ(RunReplay(record), 1);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    Options sound = folders.Settings();
    sound.replay = record.replay;
    // On Linux /dev/full can be opened but refuses writes for lack of space, so it covers an
    // output that fails late, while the FIFO covers one that has to be refused early.
    for (const std::string& out : {std::string("/dev/full"), fifo.string()}) {
        sound.audioOut = out;
        EXPECT_EQ(RunReplay(sound), 1) << out;
    }
    // Still a FIFO, so no output was moved into its place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace

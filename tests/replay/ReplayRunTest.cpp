#include <gtest/gtest.h>

#include "app/ReplayRun.h"
#include "platform/input/Input.h"
#include "support/GameRig.h"

namespace {

using tw::test::GameRig;

Options Solo(const char* scene) {
    Options o;
    o.solo = scene;
    return o;
}

void EnterKey(tw::InputEvent::Kind kind) {
    tw::InputEvent e;
    e.kind = kind;
    e.key = tw::Key::Return;
    tw::Input::Enqueue(e);
}

TEST(ReplayRun, ARecordedSoloRunPlaysBackToTheSameLapAndStars) {
    std::optional<Replay> recorded;
    {
        GameRig rig(Solo("scenes/level1.json"));
        ASSERT_TRUE(rig.Ok());
        ReplayRecording recording(rig.Runtime());
        rig.Frames(30);
        EnterKey(tw::InputEvent::Kind::KeyDown);  // the dispense action, as a player gives it
        rig.Frames(1);
        EnterKey(tw::InputEvent::Kind::KeyUp);
        rig.Frames(300);
        const std::filesystem::path file = rig.Folder() / "take.json";
        ASSERT_TRUE(recording.Finish(file.string()));
        std::string error;
        recorded = Replay::Load(file, error);
        ASSERT_TRUE(recorded) << error;
    }
    EXPECT_EQ(recorded->Scene, "scenes/level1.json");
    EXPECT_EQ(recorded->FrameTime, 1.0f / 60.0f);
    ASSERT_EQ(recorded->Events.size(), 1u);
    EXPECT_EQ(recorded->Events[0].Frame, 30);
    EXPECT_EQ(recorded->Events[0].Input, ReplayInput::Dispense);
    ASSERT_TRUE(recorded->LapMilliseconds);
    EXPECT_GT(*recorded->LapMilliseconds, 0);
    EXPECT_EQ(recorded->Stars, 3);  // placeholder star times: 20 s for gold

    GameRig folders;  // a throw-away data folder for the replay's own runtime
    Options options = folders.Settings();
    std::optional<ReplayPlayer::Outcome> played = PlayReplay(options, *recorded);
    ASSERT_TRUE(played);
    EXPECT_TRUE(played->GoalReached);
    EXPECT_EQ(played->LapMilliseconds, *recorded->LapMilliseconds);
    EXPECT_EQ(played->Stars, 3);
}

TEST(ReplayRun, TheFingersTapsAndReleasesAreRecordedByFrameWhateverPressesIt) {
    GameRig rig(Solo("scenes/solo-test.json"));
    ASSERT_TRUE(rig.Ok());
    ReplayRecording recording(rig.Runtime());
    rig.Frames(10);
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
        GameRig rig(Solo("scenes/level1.json"));
        ASSERT_TRUE(rig.Ok());
        ReplayRecording recording(rig.Runtime());  // never a frame: no level became active
        EXPECT_FALSE(recording.Finish((rig.Folder() / "none.json").string()));
        EXPECT_FALSE(std::filesystem::exists(rig.Folder() / "none.json"));
    }
    GameRig folders;
    Replay idle;  // never dispensed
    idle.Scene = "scenes/level1.json";
    std::optional<ReplayPlayer::Outcome> played = PlayReplay(folders.Settings(), idle);
    ASSERT_TRUE(played);
    EXPECT_FALSE(played->GoalReached);
    // Placeholder bronze time 60 s, plus the margin, at 60 frames a second.
    EXPECT_EQ(played->Frames, (60000 + ReplayPlayer::GiveUpMarginMilliseconds) * 60 / 1000);

    Options capped = folders.Settings();
    capped.frames = 100;
    played = PlayReplay(capped, idle);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->Frames, 100);

    idle.Scene = "scenes/nonexistent.json";
    EXPECT_FALSE(PlayReplay(folders.Settings(), idle));
}

}  // namespace

namespace {

TEST(ReplayRun, TheReplayCommandsExitStatusAndStampedCopyFollowTheOutcome) {
    tw::test::GameRig folders;
    struct Case {
        std::vector<ReplayEvent> events;
        int status;
        bool lap;
    };
    const Case cases[] = {{{{30, ReplayInput::Dispense}}, 0, true}, {{{30, ReplayInput::Down}}, 1, false}};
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
        std::optional<Replay> stamped = Replay::Load(options.record, error);
        ASSERT_TRUE(stamped) << error;
        EXPECT_EQ(stamped->Events.size(), c.events.size());
        EXPECT_EQ(stamped->LapMilliseconds.has_value(), c.lap);
        if (c.lap) {
            EXPECT_GT(*stamped->LapMilliseconds, 1);
            EXPECT_EQ(stamped->Stars, 3);
        }
    }
    Options missing = folders.Settings();
    missing.replay = (folders.Folder() / "none.json").string();
    EXPECT_EQ(RunReplay(missing), 1);
}

}  // namespace

/*
 * Runs saves and loads against scripted game services and checks what ends up in the local file,
 * in the cloud file and in the log. A load opens the cloud game, reads it, merges it with the
 * local copy and then calls back; a save writes the local file at once and the cloud copy over
 * later frames. One cloud action runs at a time, and a write that meets another action is refused
 * with a log line. The answers come in later frames, so the tests run frames until a flag or a log
 * line shows that the step is over. The managers keep static state, which a test has to set up
 * before it loads or saves.
 */
#include "persistence/GameStatsData.h"
#include "persistence/PersistenceFixture.h"
#include "platform/os/Format.h"

namespace {

using BrassOwl::SaveLoad::SuperLog;

class CloudSaveTest : public tw::test::PersistenceTest {
protected:
    // The boot's load, signed in; returns how often onComplete came and with what.
    struct Loaded {
        int calls = 0;
        std::shared_ptr<GameStatsData> record;
    };
    std::shared_ptr<Loaded> StartLoad() {
        // Shared with the callback, which may run many frames after this method has returned.
        auto out = std::make_shared<Loaded>();
        SaveLoadManager::SetCloudSaveEnabled(true);
        SaveLoadManager::Load([out](std::shared_ptr<GameStatsData> r) {
            ++out->calls;
            out->record = std::move(r);
        });
        return out;
    }
    std::shared_ptr<Loaded> LoadToEnd() {
        auto out = StartLoad();
        EXPECT_TRUE(RunUntil([&] { return out->calls > 0; }));
        // Goes on for 30 frames after the first callback, so a second one would be counted.
        Frames(30);
        EXPECT_EQ(out->calls, 1);
        return out;
    }
    // Builds the exact log line of a refused write. The flags name the action that was under way:
    // Refused(true, false, false) means that an open was still pending.
    static std::string Refused(bool opening, bool writing, bool reading) {
        return tw::Format("Already performing an action. Can't write. Opening {0}. Writing {1}. Reading {2}",
                          opening, writing, reading);
    }
};

// A game of six levels and two lessons with one level beaten. The level indexes the arrays
// directly, so it has to be 0 to 5.
GameStatsData Record(int level, int lap) {
    GameStatsData d = GameStatsData::NewGame(6, 2);
    d.FirstPlay = false;
    d.LevelsBeaten[level] = true;
    d.LevelLaps[level] = lap;
    return d;
}

TEST_F(CloudSaveTest, FirstLaunchWaitsThenReadsAnEmptyGameThreeTimesOneSecondApart) {
    SignedIn(0.0f);
    const double start = Now();
    auto loaded = StartLoad();
    const double opened = TimeOfLine("Saved game opened successfully!");
    // The first launch holds the open back for 3 s; the upper bound leaves 0.3 s for the frames in
    // which the request is made and answered.
    EXPECT_GE(opened - start, 3.0 - 1e-6);
    EXPECT_LE(opened - start, 3.0 + 0.3);
    EXPECT_FALSE(SaveLoadManager::GetFirstLaunch());

    const double t0 = TimeOfLine("The saved game has no data on attempt 0! Trying again...");
    const double t1 = TimeOfLine("The saved game has no data on attempt 1! Trying again...");
    const double t2 = TimeOfLine("The saved game has no data!");
    // Each retry waits one second, and its read is answered a frame later.
    EXPECT_NEAR(t1 - t0, 1.1, 1e-3);
    EXPECT_NEAR(t2 - t1, 1.1, 1e-3);
    // Three empty reads but two retries: the third read gives up with the line that names no
    // attempt.
    EXPECT_EQ(log.CountContaining("Contains 0 bytes."), 3u);
    EXPECT_EQ(log.CountContaining("Trying again"), 2u);
    Frames(30);
    EXPECT_EQ(loaded->calls, 1);
    EXPECT_EQ(loaded->record, nullptr);  // nothing local: the boot starts a new game
    EXPECT_FALSE(SaveLoadManager::CloudSaveDidLoad);
    // A reading flag left set would make later cloud writes be refused.
    EXPECT_FALSE(CloudSaveManager::Reading());
}

TEST_F(CloudSaveTest, ALaterLaunchDoesNotWait) {
    // Marking an earlier launch takes away the 3 s wait, so a load can open the cloud game
    // straight away.
    SaveLoadManager::SetLaunchedAtLeastOnce();
    SignedIn(0.0f);
    const double start = Now();
    StartLoad();
    EXPECT_LT(TimeOfLine("Saved game opened successfully!") - start, 0.5);
}

TEST_F(CloudSaveTest, WithNoLocalFileTheCloudTextBecomesTheLocalFileByteForByte) {
    SaveLoadManager::SetLaunchedAtLeastOnce();
    // The spaces and the missing keys differ from what ToJson() writes. A local file equal to this
    // text therefore shows that it was copied and not parsed and written again.
    const std::string cloudText = "{ \"FirstPlay\": false, \"LevelsBeaten\": [true], \"Coins\": 12 }";
    WriteCloud(cloudText);
    SignedIn();
    auto loaded = LoadToEnd();
    EXPECT_EQ(SaveText(), cloudText);
    ASSERT_TRUE(loaded->record);
    EXPECT_EQ(loaded->record->Coins, 12);
    EXPECT_TRUE(SaveLoadManager::CloudSaveDidLoad);
    EXPECT_EQ(CloudSaveManager::SaveString(), cloudText);
    EXPECT_EQ(log.Count("Received save data: " + cloudText), 1u);
}

TEST_F(CloudSaveTest, BothCopiesAreMergedAndTheCloudWriteInsideTheLoadIsRefused) {
    SaveLoadManager::SetLaunchedAtLeastOnce();
    GameStatsData local = Record(2, 40000);
    local.LessonsLearned = {true, false};
    SaveLoadManager::WriteLocalSave(local.ToJson());
    GameStatsData cloud = Record(2, 35000);
    cloud.LevelsBeaten[5] = true;
    cloud.LevelLaps[5] = 50000;
    const std::string cloudText = cloud.ToJson();
    WriteCloud(cloudText);
    SignedIn();

    auto loaded = LoadToEnd();
    ASSERT_TRUE(loaded->record);
    // A level counts as beaten if either copy says so: level 2 is in both, level 5 in the cloud
    // alone.
    EXPECT_EQ(loaded->record->LevelsBeaten, (std::vector<bool>{false, false, true, false, false, true}));
    // The shorter lap wins, 35000 over the local 40000. Level 5 has no local lap, so the cloud's
    // 50000 stands.
    EXPECT_EQ(loaded->record->LevelLaps[2], 35000);
    EXPECT_EQ(loaded->record->LevelLaps[5], 50000);
    EXPECT_EQ(loaded->record->LessonsLearned, (std::vector<bool>{true, false}));
    EXPECT_EQ(SaveText(), loaded->record->ToJson());
    // The read is still in flight while the merge saves: the cloud keeps its text until the next save.
    EXPECT_EQ(log.Count(Refused(false, false, true)), 1u);
    EXPECT_EQ(tw::test::TempFolder::ReadFile(CloudPath()), cloudText);
    EXPECT_NE(SuperLog::GetOutput().find(
                  "___LoadDataFromCloud()___CloudSave enabled = true: Writing Data to cloud"),
              std::string::npos);

    // The load is over, so this save meets no read and the merged record reaches the cloud.
    SaveLoadManager::Save(*loaded->record);
    RunUntil([] { return !CloudSaveManager::Writing(); });
    Frames(3);
    EXPECT_EQ(tw::test::TempFolder::ReadFile(CloudPath()), loaded->record->ToJson());
    EXPECT_EQ(log.Count("Saved game data has been written successfully!"), 1u);
}

TEST_F(CloudSaveTest, AFailedCloudLoadLeavesTheLocalFileAsItWas) {
    struct Case {
        const char* what;
        std::function<void(tw::GameServices&)> script;
        std::string cloudText;
        const char* line;
        // Tells whether cloud text arrived, not whether it could be used: the two unreadable texts
        // still give true.
        bool didLoad;
    };
    const std::vector<Case> cases = {
        {"open fails", [](tw::GameServices& s) { s.ScriptOpen({"no network"}); }, "",
         "Open saved game failed with error: no network", false},
        {"read fails", [](tw::GameServices& s) { s.ScriptRead({"timed out"}); }, "",
         "Reading saved game data failed with error: timed out", false},
        {"cloud text is not a save", [](tw::GameServices&) {}, "{\"Coins\":\"many\"}", "could not be read",
         true},
        {"cloud text is not JSON", [](tw::GameServices&) {}, "\x01\x02garbage", "could not be read", true},
    };
    const std::string localText = Record(1, 30000).ToJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag, the cache, the log and both files carry over from the case before, so they are
        // reset or written anew here.
        SaveLoadManager::CloudSaveDidLoad = false;
        CloudSaveManager::ClearCache();
        log.Clear();
        SaveLoadManager::SetLaunchedAtLeastOnce();
        SaveLoadManager::WriteLocalSave(localText);
        std::filesystem::remove(CloudPath());
        // An empty text stands for no cloud file at all, as the two service failures need none.
        if (!c.cloudText.empty()) WriteCloud(c.cloudText);
        // The failure is scripted before the load starts, so the first open or read meets it.
        c.script(SignedIn());
        auto loaded = LoadToEnd();
        EXPECT_EQ(log.CountContaining(c.line), 1u);
        EXPECT_EQ(SaveText(), localText);
        ASSERT_TRUE(loaded->record);
        // With the cloud copy out of play, the callback still gets the local record.
        EXPECT_EQ(*loaded->record, Record(1, 30000));
        EXPECT_EQ(SaveLoadManager::CloudSaveDidLoad, c.didLoad);
    }
    EXPECT_EQ(log.Count("Failed to open saved game. Cannot read from cloud."), 0u);  // cleared per case
}

TEST_F(CloudSaveTest, TwoSavesInOneFrameWriteOnceAndRefuseTheSecond) {
    SignedIn();
    SaveLoadManager::SetCloudSaveEnabled(true);
    // No handle yet: the first save opens first, and the second meets the open.
    SaveLoadManager::Save(Record(0, 1000));
    SaveLoadManager::Save(Record(0, 900));
    EXPECT_EQ(log.Count(Refused(true, false, false)), 1u);
    EXPECT_EQ(SaveText(), Record(0, 900).ToJson());  // the local file always has the latest
    RunUntil([this] { return log.Count("Saved game data has been written successfully!") == 1; });
    // The cloud holds the first save and not the newer one: the refused write is not queued, so
    // the lap of 900 stays local until another save goes through.
    EXPECT_EQ(tw::test::TempFolder::ReadFile(CloudPath()), Record(0, 1000).ToJson());
    EXPECT_EQ(log.Count("Writing " + std::to_string(Record(0, 1000).ToJson().size()) + " bytes"), 1u);

    // The write closed the handle: the next save opens again, and a save meanwhile meets the open.
    log.Clear();
    SaveLoadManager::Save(Record(0, 800));
    Frames(1);  // opened at the end of this frame; the write is on its way
    SaveLoadManager::Save(Record(0, 700));
    EXPECT_EQ(log.Count("Saved game opened successfully!"), 1u);
    EXPECT_EQ(log.Count(Refused(false, true, false)), 1u);
    // The write of 800 is still on its way when 700 is refused, so the file is compared after the
    // writing flag has dropped.
    RunUntil([] { return !CloudSaveManager::Writing(); });
    EXPECT_EQ(tw::test::TempFolder::ReadFile(CloudPath()), Record(0, 800).ToJson());
}

TEST_F(CloudSaveTest, FailedWritesAreLoggedAndTheNextSaveTriesAgain) {
    GameServices& s = SignedIn();
    SaveLoadManager::SetCloudSaveEnabled(true);
    // The scripted error applies to one open: the next save gets as far as its write.
    s.ScriptOpen({"offline"});
    SaveLoadManager::Save(Record(3, 5000));
    RunUntil([] { return !CloudSaveManager::Opening(); });
    Frames(2);
    EXPECT_EQ(log.Count("Failed to open saved game. Cannot save to cloud."), 1u);
    // The local file is written whatever becomes of the cloud copy.
    EXPECT_EQ(SaveText(), Record(3, 5000).ToJson());

    s.ScriptWrite({"quota exceeded"});
    SaveLoadManager::Save(Record(3, 4000));
    RunUntil([this] { return log.CountContaining("Writing saved game data failed") > 0; });
    EXPECT_EQ(log.Count("Writing saved game data failed with error: quota exceeded"), 1u);
    // The flag has to drop after a failure too, or the next save would be refused as still
    // writing.
    EXPECT_FALSE(CloudSaveManager::Writing());
    EXPECT_FALSE(std::filesystem::exists(CloudPath()));

    SaveLoadManager::Save(Record(3, 3000));
    RunUntil([this] { return log.Count("Saved game data has been written successfully!") == 1; });
    EXPECT_EQ(tw::test::TempFolder::ReadFile(CloudPath()), Record(3, 3000).ToJson());
}

TEST_F(CloudSaveTest, AfterClearCacheSavesStayLocal) {
    GameServices& s = SignedIn();
    SaveLoadManager::SetCloudSaveEnabled(true);
    SaveLoadManager::ClearCache();
    // Emptied before the save because the check below compares the whole output and not a part of
    // it.
    SuperLog::Output.clear();
    SaveLoadManager::Save(Record(1, 100));
    EXPECT_EQ(SuperLog::GetOutput(), "___CloudSaveEnabled = false");
    // No answer is pending, so the save sent no request to the services; clearing the cache has
    // switched cloud saving off.
    EXPECT_EQ(s.PendingAnswers(), 0u);
    EXPECT_FALSE(CloudSaveManager::SaveData);
    EXPECT_EQ(CloudSaveManager::SaveString(), "");
}

TEST_F(CloudSaveTest, DeleteRemovesBothCopiesWhenCloudSavingIsOn) {
    SignedIn();
    SaveLoadManager::SetCloudSaveEnabled(true);
    SaveLoadManager::Save(Record(1, 100));
    // The delete waits for the finished write, so there is a cloud file to remove.
    RunUntil([this] { return log.Count("Saved game data has been written successfully!") == 1; });
    ASSERT_TRUE(std::filesystem::exists(CloudPath()));
    SaveLoadManager::Delete();
    Frames(3);
    EXPECT_FALSE(SaveLoadManager::LocalSaveExists());
    EXPECT_FALSE(std::filesystem::exists(CloudPath()));
}

TEST_F(CloudSaveTest, FetchAllSavesListsTheCloudFolderOnlyWhenEnabled) {
    // Cloud saving has not been switched on yet, so this call stops at its log line.
    SaveLoadManager::FetchAllSaves();
    EXPECT_EQ(log.Count("...no: not fetching saves"), 1u);
    // One file in the cloud folder gives the count of 1 and the index 0 expected below.
    WriteCloud("{}");
    GameServices& s = SignedIn();
    SaveLoadManager::SetCloudSaveEnabled(true);
    SaveLoadManager::FetchAllSaves();
    RunUntil([&] { return s.PendingAnswers() == 0; });
    EXPECT_EQ(log.Count("...yes: fetching saves"), 1u);
    EXPECT_EQ(log.Count("Fetched saved games successfully! Got 1 saved games."), 1u);
    EXPECT_EQ(log.Count("got save game: BO_Trundleworks_SaveData of index 0"), 1u);
    s.ScriptFetch({"denied"});
    // Called on the cloud manager directly, past the check for enabled cloud saving, to reach the
    // error line.
    CloudSaveManager::FetchAllSavedGames();
    RunUntil([&] { return s.PendingAnswers() == 0; });
    EXPECT_EQ(log.Count("Fetching saved games failed with error denied"), 1u);
}

}  // namespace

/*
 * Tests how the save manager loads, writes, merges and deletes the progress record, and how it
 * keeps preferences. A save is queued for a writer that keeps the version before it; a load checks
 * the file and, on damage, sets it aside and goes back to the kept version, or gives no record if
 * there is none. Merging works on two records in memory and changes the first. Because writes are
 * queued, tests that look at the disk flush first, mostly through the fixture's helpers.
 */
#include "persistence/GameStatsData.h"
#include "persistence/PersistenceFixture.h"

#include <chrono>
#include <future>

namespace {

using tw::test::TempFolder;

class SaveLoadManagerTest : public tw::test::PersistenceTest {
protected:
    // Matches by prefix because the end of a set-aside file's name is not fixed. DataFiles flushes
    // the queue first, so the list is not taken while writes are still pending.
    std::vector<std::string> DamagedCopies() const {
        std::vector<std::string> out;
        for (const auto& n : DataFiles())
            if (n.starts_with("saveFile.json.damaged-")) out.push_back(n);
        return out;
    }
};

// Builds a record that differs from a new game in its coins and in level 1. The same number gives
// an equal record each time, so tests rebuild the expected value instead of keeping a copy.
GameStatsData Progress(int coins) {
    GameStatsData d = GameStatsData::NewGame(4, 2);
    d.Coins = coins;
    d.LevelsBeaten[1] = true;
    d.LevelLaps[1] = 41000;
    return d;
}

struct SaveFileCase {
    const char* what;
    std::string text;
    // Whether a load must accept the text. The accepted texts all hold Coins 3, which the first
    // test checks.
    bool usable;
};

// The rule behind the cases: missing keys, unknown keys and short arrays are fine, but one wrong
// type, null, duplicate key or number out of range rejects the whole file. For example, 2147483648
// is one more than a signed 32-bit integer can hold. Bad UTF-8 rejects the file even under a key
// the record does not know.
std::vector<SaveFileCase> SaveFileCases() {
    const std::string good = Progress(3).ToJson();
    // The brackets balance, 400000 opened and 400000 closed, so depth alone is what makes this
    // text unusable. A recursive parser without a depth limit could run out of stack on it.
    const std::string deep =
        "{\"Coins\":3,\"Extra\":" + std::string(400000, '[') + std::string(400000, ']') + "}";
    return {
        {"not JSON", "this is not a save", false},
        {"empty file", "", false},
        {"truncated", good.substr(0, good.size() / 2), false},
        {"not an object", "[1,2,3]", false},
        {"string for an integer", R"({"Coins":"3"})", false},
        {"number for a bool", R"({"FirstPlay":1})", false},
        {"fraction for an integer", R"({"Coins":3.5})", false},
        {"integer out of range", R"({"Coins":2147483648})", false},
        {"number beyond a double", R"({"Coins":3,"LevelLaps":[1e400]})", false},
        {"duplicate key", R"({"Coins":3,"Coins":4})", false},
        {"null value", R"({"Music":null})", false},
        {"wrong element in an array", R"({"LevelLaps":[1,"2"]})", false},
        {"object for an array", R"({"LevelsBeaten":{"0":true}})", false},
        {"invalid UTF-8", "{\"Extra\":\"\xff\xfe\",\"Coins\":3}", false},
        {"10 MiB of digits", std::string(10 << 20, '7'), false},
        {"missing keys", R"({"Coins":3})", true},
        {"extra keys", R"({"Coins":3,"Gems":[1,2],"Name":"x"})", true},
        {"short arrays", R"({"Coins":3,"LevelsBeaten":[true],"LevelLaps":[],"LessonsLearned":[]})", true},
        {"byte-order mark", "\xEF\xBB\xBF" + good, true},
        {"deep nesting under an unknown key", deep, false},  // deeper than any file the game reads may be
        {"spaces and line breaks", "{\n  \"Coins\" : 3 ,\n  \"FirstPlay\" : false\n}\n", true},
    };
}

TEST_F(SaveLoadManagerTest, BadSaveFilesAreKeptAsideAndANewGameStarts) {
    for (const SaveFileCase& c : SaveFileCases()) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty folder: a copy set aside by the case before would break the
        // count of one below.
        std::filesystem::remove_all(temp / "data");
        log.Clear();
        WriteSave(c.text);
        // The text was written straight to the file and no save came before it, so there is no
        // earlier version to go back to and a damaged file has to give null.
        std::shared_ptr<GameStatsData> loaded = SaveLoadManager::LoadLocalSave();
        if (c.usable) {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->Coins, 3);
            EXPECT_TRUE(DamagedCopies().empty());
            EXPECT_EQ(SaveText(), c.text);  // reading never rewrites
            continue;
        }
        EXPECT_FALSE(loaded);
        // Setting the file aside takes it away from the save's own path, so the game no longer
        // sees a save there.
        EXPECT_FALSE(SaveLoadManager::LocalSaveExists());
        const std::vector<std::string> kept = DamagedCopies();
        ASSERT_EQ(kept.size(), 1u);
        // Compared inside EXPECT_TRUE, so a mismatch does not print both texts, the longest of
        // which is 10 MiB.
        EXPECT_TRUE(TempFolder::ReadFile(temp / "data" / kept[0]) == c.text);
        EXPECT_EQ(log.CountContaining("is damaged"), 1u);
        EXPECT_EQ(log.CountContaining(kept[0]), 1u);
        EXPECT_EQ(log.CountContaining("starting a new game"), 1u);
    }
}

TEST_F(SaveLoadManagerTest, ADamagedSaveFallsBackToThePreviousGoodVersion) {
    for (const SaveFileCase& c : SaveFileCases()) {
        if (c.usable) continue;
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(temp / "data");
        ASSERT_TRUE(SaveLoadManager::WriteLocalSave(Progress(1).ToJson()));
        tw::Storage::Current().Flush();  // two saves apart in time: a burst keeps only its last
        ASSERT_TRUE(SaveLoadManager::WriteLocalSave(Progress(2).ToJson()));
        // WriteSave waits for the second save and then overwrites the file directly, past the
        // manager. The kept version therefore stays at the first save, which is why the load gives
        // 1 coin and not 2.
        WriteSave(c.text);  // damaged in place, as by a crash of another program or a bad edit
        std::shared_ptr<GameStatsData> loaded = SaveLoadManager::LoadLocalSave();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, Progress(1));
        // The load also puts the earlier version back as the save file, so the disk agrees with
        // the record it returned.
        EXPECT_EQ(SaveText(), Progress(1).ToJson());
        ASSERT_EQ(DamagedCopies().size(), 1u);
    }
}

TEST_F(SaveLoadManagerTest, SaveWritesTheWholeFileAndTracesThatTheCloudIsOff) {
    EXPECT_EQ(SaveLoadManager::LoadLocalSave(), nullptr);
    EXPECT_FALSE(SaveLoadManager::LocalSaveExists());
    SaveLoadManager::Save(Progress(5));
    EXPECT_EQ(SaveText(), Progress(5).ToJson());
    EXPECT_EQ(*SaveLoadManager::LoadLocalSave(), Progress(5));
    // The fixture clears this shared output and leaves the cloud off. An exact match means the one
    // save wrote this line and the loads around it added nothing.
    EXPECT_EQ(BrassOwl::SaveLoad::SuperLog::GetOutput(), "___CloudSaveEnabled = false");
    EXPECT_EQ(SaveLoadManager::SAVE_FILE_PATH(), SavePath().string());

    // SaveText has already put the first save on disk, so this one leaves a previous version for
    // Delete to remove as well.
    SaveLoadManager::Save(Progress(6));
    SaveLoadManager::Delete();
    EXPECT_FALSE(SaveLoadManager::LocalSaveExists());
    EXPECT_TRUE(DataFiles().empty());  // the kept previous version goes too
}

TEST_F(SaveLoadManagerTest, ASaveOrADeleteDoesNotWaitForTheWritesQueuedBeforeIt) {
    // A write the writer is still busy with (its failure report holds the thread): a save or a delete
    // made meanwhile only queues. One that waited would return after the bounded wait, with the write done.
    TempFolder::WriteFile(temp / "blocked", "a file where the folder should be");
    // The folder's path is an ordinary file, so a write into it fails and the failure callback
    // runs.
    tw::FileStore blocked(temp / "blocked");
    tw::FileWriter& writer = tw::Storage::Current().Writer();
    // Saving goes first, so the delete pass has a file to remove.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "delete" : "save");
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // The callback holds its own copy of the shared future, which keeps the state alive for as
        // long as the callback needs it. The wait ends after 10 s, so a save that did block would
        // fail the check below instead of hanging the test.
        const uint64_t busy = writer.Write(blocked, "x.json", "x", [released](const std::string&) {
            released.wait_for(std::chrono::seconds(10));
        });
        if (remove)
            SaveLoadManager::Delete();
        else
            SaveLoadManager::Save(Progress(2));
        EXPECT_FALSE(writer.Written(busy));
        // This has to come before SaveText, whose flush cannot finish while the callback holds the
        // writer.
        release.set_value();
        if (remove)
            EXPECT_FALSE(SaveLoadManager::LocalSaveExists());
        else
            EXPECT_EQ(SaveText(), Progress(2).ToJson());
    }
}

TEST_F(SaveLoadManagerTest, SignedOutLoadDeliversTheLocalRecordAtOnceWithoutTheCloud) {
    // The services exist but nobody signs in, and that is the state in which Load must use the
    // local file alone.
    GameServices& cloud = Services();
    int calls = 0;
    std::shared_ptr<GameStatsData> got;
    SaveLoadManager::Load([&](std::shared_ptr<GameStatsData> r) {
        ++calls;
        got = std::move(r);
    });
    // No frame has run since the call, so the callback ran inside Load itself. Without a save it
    // receives null, and starting a new game is left to the receiver.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);

    SaveLoadManager::Save(Progress(9));
    SaveLoadManager::Load([&](std::shared_ptr<GameStatsData> r) {
        ++calls;
        got = std::move(r);
    });
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, Progress(9));
    EXPECT_EQ(cloud.PendingAnswers(), 0u);
    EXPECT_EQ(BrassOwl::SaveLoad::SuperLog::GetOutput().find("LoadDataFromCloud()"), std::string::npos);
}

TEST_F(SaveLoadManagerTest, MergeTakesTheBestOfBothAndKeepsLocalSettings) {
    GameStatsData local = GameStatsData::NewGame(8, 3);
    local.LevelsBeaten[2] = true;
    local.LevelLaps[2] = 40000;
    local.LevelStreaks = {1, 5, 0, 0, 0, 0, 0, 0};
    local.LessonsLearned = {true, false, false};
    local.Coins = 4;
    local.MostRecentTargetLevel = 2;
    GameStatsData cloud = GameStatsData::NewGame(8, 3);
    cloud.FirstPlay = false;
    cloud.LevelsBeaten[2] = cloud.LevelsBeaten[5] = true;
    cloud.LevelLaps[2] = 35000;
    cloud.LevelLaps[5] = 50000;
    cloud.LevelStreaks = {3, 2, 0, 0, 0, 0, 0, 0};
    cloud.LessonsLearned = {true, true, true};
    cloud.Coins = 99;
    cloud.Music = false;

    // The merge writes into its first argument and returns a reference to it. A level beaten in
    // either record counts as beaten, the lower lap wins and the higher streak wins: level 2 has
    // laps 40000 and 35000 and gets 35000, while the streaks 1 and 3 give 3 for level 0, and 5 and
    // 2 give 5 for level 1.
    GameStatsData& merged = SaveLoadManager::MergedSaves(local, cloud);
    EXPECT_EQ(&merged, &local);
    EXPECT_FALSE(merged.FirstPlay);
    EXPECT_EQ(merged.LevelsBeaten, (std::vector<bool>{false, false, true, false, false, true, false, false}));
    EXPECT_EQ(merged.LevelLaps[2], 35000);
    // The local record has NoLap here, which means no time at all, so the cloud's 50000 is taken.
    EXPECT_EQ(merged.LevelLaps[5], 50000);
    EXPECT_EQ(merged.LevelLaps[0], GameStatsData::NoLap);
    EXPECT_EQ(merged.LevelStreaks[0], 3);
    EXPECT_EQ(merged.LevelStreaks[1], 5);
    // Lessons, coins, music and the target level stay local even where the cloud has more: one
    // lesson and not three, 4 coins and not 99.
    EXPECT_EQ(merged.LessonsLearned, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(merged.Coins, 4);
    EXPECT_TRUE(merged.Music);
    EXPECT_EQ(merged.MostRecentTargetLevel, 2);

    // FirstPlay stays only when both still have it.
    GameStatsData a = GameStatsData::NewGame(1, 0), b = GameStatsData::NewGame(1, 0);
    EXPECT_TRUE(SaveLoadManager::MergedSaves(a, b).FirstPlay);
}

TEST_F(SaveLoadManagerTest, MergeOfRecordsOfDifferentLengthsReadsNeitherPastItsEnd) {
    GameStatsData local = GameStatsData::NewGame(3, 1);
    local.LevelLaps[2] = 30000;
    GameStatsData shortCloud;
    shortCloud.LevelsBeaten = {true};
    shortCloud.LevelLaps = {20000};
    // Only level 0 exists on both sides, where 20000 replaces NoLap. Levels 1 and 2 lie past the
    // cloud's end and keep their local values, so the 30000 stays.
    SaveLoadManager::MergedSaves(local, shortCloud);
    EXPECT_EQ(local.LevelsBeaten, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(local.LevelLaps, (std::vector<int32_t>{20000, GameStatsData::NoLap, 30000}));
    EXPECT_EQ(local.LevelStreaks, (std::vector<int32_t>{0, 0, 0}));

    // A cloud record from a build with more levels brings them along.
    GameStatsData oldLocal;
    oldLocal.LevelsBeaten = {true};
    oldLocal.LevelLaps = {25000};
    GameStatsData longCloud = GameStatsData::NewGame(4, 0);
    longCloud.LevelsBeaten[3] = true;
    longCloud.LevelLaps[3] = 61000;
    longCloud.LevelStreaks[3] = 2;
    // The local arrays grow from one entry to the cloud's four. Level 0 keeps 25000 because the
    // cloud has no lap there, and level 3 arrives with its 61000 lap and streak of 2.
    SaveLoadManager::MergedSaves(oldLocal, longCloud);
    EXPECT_EQ(oldLocal.LevelsBeaten, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(oldLocal.LevelLaps,
              (std::vector<int32_t>{25000, GameStatsData::NoLap, GameStatsData::NoLap, 61000}));
    EXPECT_EQ(oldLocal.LevelStreaks, (std::vector<int32_t>{0, 0, 0, 2}));
}

TEST_F(SaveLoadManagerTest, AFreshInstallHasTheDocumentedDefaults) {
    EXPECT_TRUE(SaveLoadManager::GetMusicState());
    EXPECT_TRUE(SaveLoadManager::GetSoundsState());
    EXPECT_TRUE(SaveLoadManager::GetHapticsState());
    EXPECT_EQ(SaveLoadManager::GetMostRecentLevel(), 0);
    EXPECT_EQ(SaveLoadManager::GetAndroidPromptCount(), 0);
    EXPECT_TRUE(SaveLoadManager::GetFirstLaunch());
    // Both start as true, so the false checked below shows that the getters write their argument
    // even when nothing is stored. The return value tells whether a choice was stored.
    bool choice = true, required = true;
    EXPECT_FALSE(SaveLoadManager::GetConsentChosen(choice));
    EXPECT_FALSE(choice);
    EXPECT_FALSE(SaveLoadManager::GetGDPRRequiredSet(required));
    EXPECT_FALSE(required);
    int language = 0;
    // Despite its name this reads the stored language into its argument. With none stored it
    // returns false and gives 1, so the variable starts at 0 to show the change.
    EXPECT_FALSE(SaveLoadManager::SetLanguage(language));
    EXPECT_EQ(language, 1);
    EXPECT_EQ(SaveLoadManager::GetLastTimeAdWasWatched(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(temp / "config"));  // reading creates nothing
}

TEST_F(SaveLoadManagerTest, PreferencesSurviveARestart) {
    // ApplyLanguage and SetLanguage work with an enum type of the caller's own; SetLanguage takes
    // a plain int too, as the test above does.
    enum class Language { Arabic = 0, English = 1, Thai = 17 };
    SaveLoadManager::SetMusic(false);
    SaveLoadManager::SetHaptics(false);
    SaveLoadManager::SetSounds(true);
    SaveLoadManager::SetConsentGiven(false);
    SaveLoadManager::SetGDPRRequired(true);
    SaveLoadManager::SetLaunchedAtLeastOnce();
    SaveLoadManager::SetMostRecentLevel(7);
    SaveLoadManager::ApplyLanguage(Language::Thai);
    SaveLoadManager::SetAndroidPromptCount(2);
    SaveLoadManager::SetLastTimeAdWasWatched("05/01/2024 12:00:00");
    EXPECT_EQ(log.Count("<color=cyan>SAVED: Time: 05/01/2024 12:00:00</color>"), 1u);

    // Opens the same folders afresh, so the values below have to come from disk. No flush is asked
    // for first: the preferences must survive the switch without one.
    UseStorage();
    EXPECT_FALSE(SaveLoadManager::GetMusicState());
    EXPECT_FALSE(SaveLoadManager::GetHapticsState());
    EXPECT_TRUE(SaveLoadManager::GetSoundsState());
    // Each starts as the opposite of its stored value, so a getter that left its argument alone
    // would fail.
    bool choice = true, required = false;
    EXPECT_TRUE(SaveLoadManager::GetConsentChosen(choice));
    EXPECT_FALSE(choice);
    EXPECT_TRUE(SaveLoadManager::GetGDPRRequiredSet(required));
    EXPECT_TRUE(required);
    EXPECT_FALSE(SaveLoadManager::GetFirstLaunch());
    EXPECT_EQ(SaveLoadManager::GetMostRecentLevel(), 7);
    Language language = Language::Arabic;
    EXPECT_TRUE(SaveLoadManager::SetLanguage(language));
    EXPECT_EQ(language, Language::Thai);
    EXPECT_EQ(SaveLoadManager::GetAndroidPromptCount(), 2);
    EXPECT_EQ(SaveLoadManager::GetLastTimeAdWasWatched(), "05/01/2024 12:00:00");
}

TEST_F(SaveLoadManagerTest, OnlyTheValueOneTurnsASwitchOn) {
    // Written by hand or by an older build: anything but 1 is off, as it is for consent.
    TempFolder::WriteFile(temp / "config" / "preferences.json",
                          R"({"S_Mu":2,"S_So":"1","S_Ha":1,"K_Cnsnt":5})");
    // The file was written behind the open storage, so it has to be opened again to be read. The
    // number 2 and the string "1" both count as off; only the number 1 is on.
    UseStorage();
    EXPECT_FALSE(SaveLoadManager::GetMusicState());
    EXPECT_FALSE(SaveLoadManager::GetSoundsState());
    EXPECT_TRUE(SaveLoadManager::GetHapticsState());
    bool choice = true;
    // A stored 5 still counts as a choice made, so this returns true, but the choice itself reads
    // as false because it is not 1.
    EXPECT_TRUE(SaveLoadManager::GetConsentChosen(choice));
    EXPECT_FALSE(choice);
}

}  // namespace

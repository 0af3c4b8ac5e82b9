/*
 * Checks what progress GameStats holds after the boot load and what the save file then contains.
 * Each test prepares storage first; Boot then builds the core scene and starts the driver through
 * OkGo, so a save written beforehand is what the load finds. A reader component copies what it
 * sees during PreInit and Finish, and the tests compare those copies after the phases have run.
 * Storage, the cloud flag and the level count are static state, so the fixture sets them anew for
 * each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/CoreRig.h"
#include "persistence/GameStats.h"
#include "persistence/SaveLoadManager.h"
#include "platform/storage/Storage.h"
#include "support/TempFolder.h"

using tw::test::lifecycle::CoreRig;
using tw::test::lifecycle::SceneBuilder;

namespace {

// Notes at PreInit what progress record the hub's GameStats holds.
class RecordReader : public CoreObject {
public:
    void PreInit() override {
        const ::GameStats* stats = GameCore->GameStats.Get();
        // A missing GameStats or record leaves hadRecord false and firstPlay at its default.
        hadRecord = stats && stats->GameStatsData;
        if (hadRecord) firstPlay = stats->GameStatsData->FirstPlay;
    }
    void Finish() override { cloudSavingAtFinish = BrassOwl::SaveLoad::SaveLoadManager::CloudSaveEnabled; }
    bool hadRecord = false;
    bool firstPlay = false;
    // Starts true, so a Finish that never runs fails the test that expects false.
    bool cloudSavingAtFinish = true;
};

// The core scene with GameStats, booted by the logo's OkGo, storage in a fresh folder.
class BootLoad : public ::testing::Test {
protected:
    BootLoad() {
        tw::Storage::Use({temp / "data", temp / "config", temp / "cloud"});
        BrassOwl::SaveLoad::SaveLoadManager::CloudSaveEnabled = false;
        // Matches the 3 passed to NewGame in the expected records.
        GameStats::BuildLevelCount = 3;
    }
    ~BootLoad() override { GameStats::BuildLevelCount = 0; }

    void Boot() {
        rig.emplace(world, [this](SceneBuilder& b, tw::Node& root) {
            stats = root.AddComponent<GameStats>();
            b.Wire(root.GetComponent<GameCore>()->GameStats, stats);
            reader = root.CreateChild("Reader")->AddComponent<RecordReader>();
        });
        rig->driver->OkGo();
    }
    std::string SaveText() const {
        // Pending writes have to reach the disk before the file is read directly.
        tw::Storage::Current().Flush();
        return tw::test::TempFolder::ReadFile(temp / "data" / "saveFile.json");
    }

    tw::test::TempFolder temp;
    tw::World world;
    std::optional<CoreRig> rig;
    GameStats* stats = nullptr;
    RecordReader* reader = nullptr;
};

TEST_F(BootLoad, TheLocalSaveReachesGameStatsBeforeAnyPreInitAndIsKept) {
    GameStatsData saved = GameStatsData::NewGame(3, 0);
    saved.FirstPlay = false;
    saved.LevelsBeaten[1] = true;
    ASSERT_TRUE(BrassOwl::SaveLoad::SaveLoadManager::WriteLocalSave(saved.ToJson()));

    Boot();
    ASSERT_TRUE(rig->driver->Discovered());
    EXPECT_TRUE(reader->hadRecord);
    EXPECT_FALSE(reader->firstPlay);
    EXPECT_EQ(SaveText(), saved.ToJson()) << "booting must not save over the player's progress";
}

TEST_F(BootLoad, WithoutASaveANewGameStartsAndIsSaved) {
    Boot();
    EXPECT_TRUE(reader->hadRecord);
    EXPECT_TRUE(reader->firstPlay);
    EXPECT_EQ(SaveText(), GameStatsData::NewGame(3, 0).ToJson());
}

TEST_F(BootLoad, ShutDownClearsTheSaveCacheBeforeAnyFinish) {
    Boot();
    // The fixture turned the flag off, so it must be on here for a false at Finish to prove
    // anything.
    BrassOwl::SaveLoad::SaveLoadManager::CloudSaveEnabled = true;  // as after a signed-in boot
    world.DestroyImmediate(rig->driver);
    EXPECT_FALSE(reader->cloudSavingAtFinish);
}

}  // namespace

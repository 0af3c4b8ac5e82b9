#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "persistence/GameStatsData.h"
#include "persistence/SaveLoadManager.h"
#include "platform/storage/Storage.h"
#include "support/TempFolder.h"

namespace {

using BrassOwl::SaveLoad::SaveLoadManager;
using tw::test::TempFolder;

constexpr int kLevels = 100;

// Record n: every field derives from n, so a record torn between two saves cannot pass Consistent().
GameStatsData RecordNumber(int n) {
    GameStatsData d = GameStatsData::NewGame(kLevels, 4);
    d.Coins = n;
    d.FirstPlay = n % 2 == 0;
    for (int i = 0; i < kLevels; ++i) {
        d.LevelLaps[static_cast<size_t>(i)] = n * 1000 + i;
        d.LevelsBeaten[static_cast<size_t>(i)] = (n + i) % 3 == 0;
    }
    return d;
}

// Record n parsed from `text`, or -1 when the text is not exactly one of the records the child writes.
int RecordIn(const std::string& text) {
    const auto d = GameStatsData::FromJson(text);
    if (!d || !(*d == RecordNumber(d->Coins))) return -1;
    return d->Coins;
}

// The child: continues from the record on disk and saves the next one, forever.
[[noreturn]] void SaveForever(const std::filesystem::path& folder) {
    tw::Storage::Use({folder, folder, folder / "cloud"});
    std::shared_ptr<GameStatsData> last = SaveLoadManager::LoadLocalSave();
    int n = last ? last->Coins : 0;
    for (;;)
        SaveLoadManager::Save(RecordNumber(++n));
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewRecordNeverATornOne) {
    TempFolder temp;
    const std::filesystem::path save = temp / "saveFile.json";
    const std::filesystem::path previous = temp / "saveFile.json.bak";
    std::mt19937 random(20240501u);
    std::uniform_int_distribution<int> delayMicros(200, 12000);
    int lastSeen = 0;
    int advanced = 0;
    for (int kill = 0; kill < 60; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(temp.Path());
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        if (!std::filesystem::exists(save)) {
            ASSERT_EQ(lastSeen, 0) << "the save file vanished";
            continue;
        }
        const int now = RecordIn(TempFolder::ReadFile(save));
        ASSERT_GE(now, 1) << "the save file is torn or damaged";
        ASSERT_GE(now, lastSeen) << "the save file went back to an older record";
        if (std::filesystem::exists(previous)) {
            const int before = RecordIn(TempFolder::ReadFile(previous));
            ASSERT_GE(before, 1) << "the kept previous version is torn";
            ASSERT_LE(before, now);
        }
        advanced += now > lastSeen;
        lastSeen = now;
    }
    // Progress survived the kills (each child went on from its predecessor's record).
    EXPECT_GT(advanced, 30);
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    }
}

}  // namespace

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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

// The child: continues from the record on disk and saves the next one, forever. It reports on `ready` once
// its first save is done, so that every kill lands inside the save loop however slow the start was.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int ready) {
    tw::Storage::Use({folder, folder, folder / "cloud"});
    std::shared_ptr<GameStatsData> last = SaveLoadManager::LoadLocalSave();
    int n = last ? last->Coins : 0;
    SaveLoadManager::Save(RecordNumber(++n));
    tw::Storage::Current().Flush();  // on disk before the parent may kill
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) ::_exit(1);
    for (;;)
        SaveLoadManager::Save(RecordNumber(++n));
}

// The child for deletes: saves and deletes in turn, forever (a fresh game after each delete).
[[noreturn]] void SaveAndDeleteForever(const std::filesystem::path& folder, int ready) {
    tw::Storage::Use({folder, folder, folder / "cloud"});
    int n = 0;
    SaveLoadManager::Save(RecordNumber(++n));
    tw::Storage::Current().Flush();
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) ::_exit(1);
    for (;;) {
        SaveLoadManager::Save(RecordNumber(++n));
        if (n % 2 == 0) SaveLoadManager::Delete();
        // A delete merges with the saves queued before it: some must reach the disk between deletes.
        if (n % 8 == 0) tw::Storage::Current().Flush();
    }
}

bool WaitForByte(int fd) {
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, 20000) == 1 && ::read(fd, &byte, 1) == 1;
}

// Starts `body` in a child, waits until it reports its first save, kills it after a random delay.
void KillAtRandom(void (*body)(const std::filesystem::path&, int), const std::filesystem::path& folder,
                  std::mt19937& random) {
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) body(folder, ready[1]);
    ::close(ready[1]);
    const bool started = WaitForByte(ready[0]);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the saving child did not start";
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewRecordNeverATornOne) {
    TempFolder temp;
    const std::filesystem::path save = temp / "saveFile.json";
    const std::filesystem::path previous = temp / "saveFile.json.bak";
    std::mt19937 random(20240501u);
    int lastSeen = 0;
    for (int kill = 0; kill < 60; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_NO_FATAL_FAILURE(KillAtRandom(SaveForever, temp.Path(), random));

        ASSERT_TRUE(std::filesystem::exists(save)) << "the save file vanished";
        const int now = RecordIn(TempFolder::ReadFile(save));
        ASSERT_GE(now, 1) << "the save file is torn or damaged";
        // Each child saved at least once after its predecessor's last record.
        ASSERT_GT(now, lastSeen) << "the save file went back to an older record";
        if (std::filesystem::exists(previous)) {
            const int before = RecordIn(TempFolder::ReadFile(previous));
            ASSERT_GE(before, 1) << "the kept previous version is torn";
            ASSERT_LE(before, now);
        }
        lastSeen = now;
    }
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    }
}

TEST(CrashSafety, AKilledDeleteLeavesAWholeRecordOrNone) {
    TempFolder temp;
    const std::filesystem::path save = temp / "saveFile.json";
    const std::filesystem::path previous = temp / "saveFile.json.bak";
    std::mt19937 random(20261225u);
    int gone = 0;
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_NO_FATAL_FAILURE(KillAtRandom(SaveAndDeleteForever, temp.Path(), random));
        for (const auto& file : {save, previous}) {
            if (!std::filesystem::exists(file)) continue;
            EXPECT_GE(RecordIn(TempFolder::ReadFile(file)), 1) << file.filename() << " is torn";
        }
        gone += std::filesystem::exists(save) ? 0 : 1;
    }
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    }
    std::printf("the save was deleted at %d of 30 kills\n", gone);
}

}  // namespace

// One Save of a 100-level progress record. The main thread serialises it to the file form and queues it;
// the storage's writer thread replaces the save file atomically (temporary file, fsync, rename, fsync of
// the folder). Goal: the main thread's part under 0.2 ms. BM_SaveOnDisk waits for the write as well: the
// disk's cost, paid on the writer's thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Goals.h"
#include "persistence/GameStatsData.h"
#include "persistence/SaveLoadManager.h"
#include "platform/storage/Storage.h"

namespace {

GameStatsData HundredLevels() {
    GameStatsData d = GameStatsData::NewGame(100, 4);
    d.FirstPlay = false;
    for (size_t i = 0; i < 100; i += 2) {
        d.LevelsBeaten[i] = true;
        d.LevelLaps[i] = 30000 + static_cast<int32_t>(i) * 731;
        d.LevelStreaks[i] = static_cast<int32_t>(i % 7);
    }
    return d;
}

// A folder on the disk the game would use: TMPDIR when set, else the system's temporary folder.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-bench-save-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        tw::Storage::Use({path, path, path / "cloud"});
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_Save(benchmark::State& state) {
    BenchFolder folder;
    const GameStatsData record = HundredLevels();
    BrassOwl::SaveLoad::SaveLoadManager::CloudSaveEnabled = false;
    for (auto _ : state)
        BrassOwl::SaveLoad::SaveLoadManager::Save(record);
    tw::Storage::Current().Flush();  // after the timed loop: the writes still queued
    state.counters["bytes"] = static_cast<double>(record.ToJson().size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveOnDisk(benchmark::State& state) {
    BenchFolder folder;
    const GameStatsData record = HundredLevels();
    BrassOwl::SaveLoad::SaveLoadManager::CloudSaveEnabled = false;
    for (auto _ : state) {
        BrassOwl::SaveLoad::SaveLoadManager::Save(record);
        tw::Storage::Current().Flush();
    }
}
BENCHMARK(BM_SaveOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SerialiseOnly(benchmark::State& state) {
    const GameStatsData record = HundredLevels();
    for (auto _ : state)
        benchmark::DoNotOptimize(record.ToJson());
}
BENCHMARK(BM_SerialiseOnly)->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& state) {
    const std::string text = HundredLevels().ToJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(GameStatsData::FromJson(text));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tw::bench::RunWithGoals(argc, argv, {{"BM_Save", "save: main-thread cost", 200, "us", ""}});
}

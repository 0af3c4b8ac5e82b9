// The boot's merge of a local save and a cloud copy of any shape: the merge never reads past an array and
// never loses a level either record has.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "persistence/GameStatsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string localText = input.ConsumeRandomLengthString(size);
    const std::string cloudText = input.ConsumeRemainingBytesAsString();
    std::optional<GameStatsData> local = GameStatsData::FromJson(localText);
    std::optional<GameStatsData> cloud = GameStatsData::FromJson(cloudText);
    if (!local || !cloud) return 0;
    GameStatsData merged = *local;
    merged.MergeFrom(*cloud);
    const size_t levels =
        std::max({local->LevelLaps.size(), local->LevelsBeaten.size(), local->LevelStreaks.size(),
                  cloud->LevelLaps.size(), cloud->LevelsBeaten.size(), cloud->LevelStreaks.size()});
    FUZZ_CHECK(merged.LevelLaps.size() == levels && merged.LevelsBeaten.size() == levels);
    for (size_t i = 0; i < cloud->LevelLaps.size(); ++i)
        FUZZ_CHECK(merged.LevelLaps[i] <= cloud->LevelLaps[i]);
    FUZZ_CHECK(GameStatsData::FromJson(merged.ToJson()) == merged);
    return 0;
}

// The save file and the cloud copy's text: parse, and a record that parses writes back to the same record.
#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "persistence/GameStatsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<GameStatsData> record = GameStatsData::FromJson(AsText(data, size), &error);
    FUZZ_CHECK(record || !error.empty());
    if (record) {
        std::optional<GameStatsData> again = GameStatsData::FromJson(record->ToJson());
        FUZZ_CHECK(again && *again == *record);
    }
    return 0;
}

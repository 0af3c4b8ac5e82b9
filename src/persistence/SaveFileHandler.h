#pragma once
#include <memory>
#include <string>

#include "core/LiveCoreObject.h"
#include "persistence/GameStatsData.h"

// Reads and writes the local save file directly, without the cloud: the same file, read and written the same
// way as the save/load facade does (damaged files included).
class SaveFileHandler : public LiveCoreObject {
public:
    void PreInit() override;
    // Null when there is no (usable) save file.
    std::shared_ptr<GameStatsData> LoadProgressFromJSON();
    void SaveProgressAsJSON(const GameStatsData& data);

    const std::string& SaveFilePath() const { return _saveFilePath; }

    static void Reflect(tw::TypeBuilder<SaveFileHandler>& type);

private:
    std::string _saveFilePath;
};

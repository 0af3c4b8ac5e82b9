/*
 * Gives the game's components a direct route to the local save file by forwarding to
 * SaveLoadManager's local functions, so reads recover from damage and writes are queued, with no
 * cloud step.
 */
#include "persistence/SaveFileHandler.h"

#include "persistence/SaveLoadManager.h"

using BrassOwl::SaveLoad::SaveLoadManager;

void SaveFileHandler::PreInit() {
    _saveFilePath = SaveLoadManager::SAVE_FILE_PATH();
}

std::shared_ptr<GameStatsData> SaveFileHandler::LoadProgressFromJSON() {
    return SaveLoadManager::LoadLocalSave();
}

void SaveFileHandler::SaveProgressAsJSON(const GameStatsData& data) {
    SaveLoadManager::WriteLocalSave(data.ToJson());
}

void SaveFileHandler::Reflect(tw::TypeBuilder<SaveFileHandler>& type) {
    type.Base<LiveCoreObject>();
}

TW_REGISTER_COMPONENT(SaveFileHandler)

/*
 * Holds the current progress record and hands it over for saving. A loaded record comes in through
 * SetStats, changes pass through ChangeStat to MarkChanged, and a forced one goes on to Save,
 * which raises Updated after the save call.
 */
#include "persistence/GameStats.h"

#include "persistence/LessonList.h"
#include "persistence/SaveLoadManager.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"

using BrassOwl::SaveLoad::SaveLoadManager;

void GameStats::SetStats(std::shared_ptr<::GameStatsData> data) {
    if (!data) {
        NewGame();
        return;
    }
    // Padded before it becomes current, so readers do not meet arrays shorter than the counts.
    data->PadTo(LevelCount(), LessonCount());
    GameStatsData = std::move(data);
}

void GameStats::NewGame() {
    GameStatsData = std::make_shared<::GameStatsData>(::GameStatsData::NewGame(LevelCount(), LessonCount()));
    Save();
}

void GameStats::ResetGame() {
    NewGame();
}

void GameStats::Save() {
    if (!GameStatsData) return;
    SaveLoadManager::Save(*GameStatsData);
    Updated.Raise();
}

void GameStats::MarkChanged(bool forceSave) {
    // Without forceSave the change stays in memory, marked, until a later Save.
    if (GameStatsData) GameStatsData->IsDirty = true;
    if (forceSave) Save();
}

void GameStats::PrintReport(const ::GameStatsData& data) const {
    tw::Log::Debug("+-+-+-+-+SAVE REPORT: +-+-+-+-+");
    tw::Log::Debug(tw::Format("LevelsBeatenLength = {0}", data.LevelsBeaten.size()));
}

size_t GameStats::LessonCount() const {
    // A missing teacher, or a component that is no LessonList, fails the cast and counts as no
    // lessons.
    if (const auto* lessons = dynamic_cast<const LessonList*>(TutorialManager.Get()))
        return lessons->LessonCount();
    return 0;
}

void GameStats::Reflect(tw::TypeBuilder<GameStats>& type) {
    type.Base<CoreObject>()
        .Field("TutorialManager", &GameStats::TutorialManager)
        .Method("NewGame", &GameStats::NewGame)
        .Method("ResetGame", &GameStats::ResetGame)
        .Method("Save", &GameStats::Save);
}

TW_REGISTER_COMPONENT(GameStats)

/*
 * Turns a finished run into progress, stars and events. Activate copies the level list and rates
 * the saved laps into StarsEarned, so it must run before LevelCompleted, which rejects numbers
 * outside that copy. LevelCompleted compares the run with the old record while updating it, raises
 * ReportVictory and then Victory, and saves last. The tutorial has its own path, which clears
 * FirstPlay and raises BeatTutorial without a star rating.
 */
#include "results/VictoryReporter.h"

#include "level/LevelLoader.h"
#include "persistence/GameStats.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "results/AchievementManager.h"
#include "results/StarThresholdManager.h"

int VictoryReporter::StarCount(int level, int time) const {
    const StarThreshold* t = StarThresholdManager ? StarThresholdManager->Thresholds(level) : nullptr;
    return t ? t->Stars(time) : 0;
}

void VictoryReporter::Activate() {
    _levels = LevelLoader ? LevelLoader->SceneIndices : std::vector<int>{};
    _levelCount = static_cast<int>(_levels.size());
    StarsEarned.assign(_levels.size(), 0);
    const ::GameStatsData* record = GameStats ? GameStats->GameStatsData.get() : nullptr;
    for (int i = 0; i < _levelCount; ++i) {
        const auto at = static_cast<size_t>(i);
        // Without a record, or past the end of its laps, the level is rated with NoLap.
        const int lap =
            record && at < record->LevelLaps.size() ? record->LevelLaps[at] : GameStatsData::NoLap;
        StarsEarned[at] = StarCount(i, lap);
    }
}

void VictoryReporter::LevelCompleted(int level, int time) {
    ::GameStatsData* record = GameStats ? GameStats->GameStatsData.get() : nullptr;
    if (!record) {
        tw::Log::Error("<color=red>VictoryReporter: no progress record; the win is not recorded</color>");
        return;
    }
    const auto at = static_cast<size_t>(level);
    // A number outside the level list would index past the record; the win cannot be placed anywhere.
    if (level < 0 || level >= _levelCount || at >= record->LevelsBeaten.size() ||
        at >= record->LevelLaps.size()) {
        tw::Log::Error(
            tw::Format("<color=red>VictoryReporter: level {0} is not in the level list</color>", level));
        return;
    }
    // Read before the stat is changed below, as both the achievement and the report's NewWin
    // depend on the old value.
    const bool wasBeaten = record->LevelsBeaten[at];
    GameStats->ChangeStat(record->LevelsBeaten[at], true, false);
    if (!wasBeaten && AchievementManager) AchievementManager->GetLevelAchievement(level);
    // A copy of the old lap: once a faster time is stored, comparing with the record itself would
    // no longer show a new record.
    const int previous = record->LevelLaps[at];
    if (time < previous) GameStats->ChangeStat(record->LevelLaps[at], time, false);
    const int stars = StarCount(level, time);
    bool newStars = false;
    // With 2 stars earned so far, a run worth 3 stores 3 and is reported as new; another worth 2
    // changes nothing.
    if (stars > StarsEarned[at]) {
        StarsEarned[at] = stars;
        newStars = true;
    }
    const VictoryReport report(level, time, stars, !wasBeaten, time < previous, newStars);
    ReportVictory.Raise(report);
    Victory.Raise();
    GameStats->Save();
}

void VictoryReporter::TutorialCompleted() {
    ::GameStatsData* record = GameStats ? GameStats->GameStatsData.get() : nullptr;
    // Only the first completion changes the record; BeatTutorial is raised on later ones too.
    if (record && record->FirstPlay) GameStats->ChangeStat(record->FirstPlay, false, true);
    BeatTutorial.Raise();
}

void VictoryReporter::Reflect(tw::TypeBuilder<VictoryReporter>& type) {
    type.Base<LiveCoreObject>()
        .Field("LevelLoader", &VictoryReporter::LevelLoader)
        .Field("GameStats", &VictoryReporter::GameStats)
        .Field("StarThresholdManager", &VictoryReporter::StarThresholdManager)
        .Field("AchievementManager", &VictoryReporter::AchievementManager);
}

TW_REGISTER_COMPONENT(VictoryReporter)

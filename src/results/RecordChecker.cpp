/*
 * Rates laps in stars and holds back the score of a fresh win until the camera has stopped moving.
 * Start fills the per-level stars from the saved laps. After that, a reported victory only stores
 * its level and stars, and the next DoneShifting event from the focuser raises them as
 * NewStarScore. The two handlers share _awardDue, so a camera move with no win before it raises
 * nothing.
 */
#include "results/RecordChecker.h"

#include "core/GameCore.h"
#include "level/LevelLoader.h"
#include "navigation/FocusOnLevel.h"
#include "persistence/GameStats.h"
#include "platform/os/Log.h"
#include "results/StarThresholdManager.h"
#include "results/VictoryReport.h"
#include "results/VictoryReporter.h"

int RecordChecker::Rate(int level, int time) const {
    const ::StarThresholdManager* man = StarThresholdManager.Get();
    const StarThreshold* t = man ? man->Thresholds(level) : nullptr;
    if (!t) {
        tw::Log::Error("<color=red>why is this reached</color>");
        return 0;
    }
    return t->Stars(time);
}

void RecordChecker::Start() {
    const ::GameCore* hub = GameCore.Get();
    const ::LevelLoader* loader = hub ? hub->LevelLoader.Get() : nullptr;
    const ::GameStats* stats = hub ? hub->GameStats.Get() : nullptr;
    const ::GameStatsData* record = stats ? stats->GameStatsData.get() : nullptr;
    const size_t count = loader ? loader->SceneIndices.size() : 0;
    CurrentStars.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        // The lap list may be shorter than the level list, or absent without a record; such levels
        // are rated with NoLap instead of reading past the end.
        const int lap = record && i < record->LevelLaps.size() ? record->LevelLaps[i] : GameStatsData::NoLap;
        CurrentStars[i] = Rate(static_cast<int>(i), lap);
    }
}

void RecordChecker::OnEnable() {
    const ::GameCore* hub = GameCore.Get();
    if (!hub) return;
    // Kept so that OnDisable unsubscribes from the same objects that were subscribed to here, even
    // if the hub's references have changed since.
    _reporter = hub->VictoryReporter;
    _focuser = hub->CamFocuser;
    if (VictoryReporter* reporter = _reporter.Get())
        reporter->ReportVictory.Subscribe(this, &RecordChecker::TakeNoteOfVictory);
    if (FocusOnLevel* focuser = _focuser.Get())
        focuser->DoneShifting.Subscribe(this, &RecordChecker::Announce);
}

void RecordChecker::OnDisable() {
    if (VictoryReporter* reporter = _reporter.Get())
        reporter->ReportVictory.Unsubscribe(this, &RecordChecker::TakeNoteOfVictory);
    if (FocusOnLevel* focuser = _focuser.Get())
        focuser->DoneShifting.Unsubscribe(this, &RecordChecker::Announce);
    _reporter = nullptr;
    _focuser = nullptr;
}

void RecordChecker::TakeNoteOfVictory(const VictoryReport& report) {
    // A second victory before the camera settles overwrites the first, so only the latest is
    // announced.
    _awardDue = true;
    _latestLevel = report.Level;
    _latestStars = Rate(report.Level, report.LapTime);
}

void RecordChecker::Announce() {
    // Every glide into a level passes here with no award due: that is the normal flow, not an error.
    if (!_awardDue) return;
    NewStarScore.Raise(_latestLevel, _latestStars);
    _awardDue = false;
}

void RecordChecker::Reflect(tw::TypeBuilder<RecordChecker>& type) {
    type.Field("GameCore", &RecordChecker::GameCore)
        .Field("StarThresholdManager", &RecordChecker::StarThresholdManager)
        .Method("Announce", &RecordChecker::Announce);
}

TW_REGISTER_COMPONENT(RecordChecker)

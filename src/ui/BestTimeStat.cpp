/*
 * Keeps two labels in step with a level's best lap by listening to the carousel, the victory
 * reporter and the UI state. The three handlers all end in UpdateText, which reads the lap from
 * the saved record each time and keeps no copy. Activate and Deactivate pair the subscriptions,
 * and Begin fills the labels for the first time.
 */
#include "ui/BestTimeStat.h"

#include <cstdio>

#include "core/GameCore.h"
#include "core/StateController.h"
#include "navigation/Scroller.h"
#include "persistence/GameStats.h"
#include "platform/ui/Text.h"
#include "results/VictoryReporter.h"
#include "ui/LapTimeParts.h"

void BestTimeStat::Init() {
    if (const ::GameCore* hub = GameCore.Get()) {
        // An authored reference wins; the hub only fills a gap.
        if (!GameStats) GameStats = hub->GameStats;
        if (!Scroller) Scroller = hub->Scroller;
    }
    if (tw::Text* a = TextA.Get()) a->SetText("");
    if (tw::Text* b = TextB.Get()) b->SetText("");
}

void BestTimeStat::Activate() {
    // Drops earlier subscriptions first, so activating twice does not make each event arrive
    // twice.
    Deactivate();
    const ::GameCore* hub = GameCore.Get();
    _reporter = hub ? hub->VictoryReporter : tw::Ref<::VictoryReporter>();
    _states = hub ? hub->StateController : tw::Ref<::StateController>();
    // Remembers the scroller actually subscribed to, so Deactivate unsubscribes from that one even
    // if the Scroller field has changed since.
    _listened = Scroller;
    if (::Scroller* s = _listened.Get()) s->NearestLevelHasChanged.Subscribe(this, &BestTimeStat::UpdateText);
    if (::VictoryReporter* r = _reporter.Get())
        r->ReportVictory.Subscribe(this, &BestTimeStat::AcknowledgeNewScore);
    if (::StateController* s = _states.Get()) s->StateChanged.Subscribe(this, &BestTimeStat::ShowTargetLevel);
}

void BestTimeStat::Begin() {
    ShowTargetLevel();
}

void BestTimeStat::Deactivate() {
    if (::Scroller* s = _listened.Get())
        s->NearestLevelHasChanged.Unsubscribe(this, &BestTimeStat::UpdateText);
    if (::VictoryReporter* r = _reporter.Get())
        r->ReportVictory.Unsubscribe(this, &BestTimeStat::AcknowledgeNewScore);
    if (::StateController* s = _states.Get())
        s->StateChanged.Unsubscribe(this, &BestTimeStat::ShowTargetLevel);
    _listened = nullptr;
    _reporter = nullptr;
    _states = nullptr;
}

void BestTimeStat::ShowTargetLevel() {
    if (const ::Scroller* s = Scroller.Get()) UpdateText(s->TargetGroove());
}

void BestTimeStat::AcknowledgeNewScore(const VictoryReport& report) {
    // Only the level number is taken from the report, so the new lap must already be in the record
    // when this runs.
    UpdateText(report.Level);
}

void BestTimeStat::UpdateText(int level) {
    const ::GameStats* stats = GameStats.Get();
    const GameStatsData* record = stats ? stats->GameStatsData.get() : nullptr;
    // A missing record or a level outside the list counts as having no lap.
    const int lap = record && level >= 0 && static_cast<size_t>(level) < record->LevelLaps.size()
                        ? record->LevelLaps[static_cast<size_t>(level)]
                        : GameStatsData::NoLap;
    std::string a, b;
    // With the default Cap, 599999 ms is shown and 600000 ms leaves both labels empty.
    if (lap < Cap) a = FormattedTime(lap, b);
    if (tw::Text* t = TextA.Get()) t->SetText(a);
    if (tw::Text* t = TextB.Get()) t->SetText(b);
}

std::string BestTimeStat::FormattedTime(int lapRecord, std::string& msOnly) {
    const LapTimeParts parts(lapRecord);
    char buffer[32];
    // Padding keeps the width steady: 125070 ms gives "2:05." and "07".
    std::snprintf(buffer, sizeof buffer, "%02d", parts.Hundredths);
    msOnly = buffer;
    std::snprintf(buffer, sizeof buffer, "%d:%02d.", parts.Minutes, parts.Seconds);
    return buffer;
}

void BestTimeStat::Reflect(tw::TypeBuilder<BestTimeStat>& type) {
    type.Base<LiveCoreObject>()
        .Field("GameStats", &BestTimeStat::GameStats)
        .Field("Scroller", &BestTimeStat::Scroller)
        .Field("Cap", &BestTimeStat::Cap)
        .Field("TextA", &BestTimeStat::TextA)
        .Field("TextB", &BestTimeStat::TextB);
}

TW_REGISTER_COMPONENT(BestTimeStat)

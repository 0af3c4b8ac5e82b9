/*
 * Shows which levels are beaten and flags new wins with a dot. The reporter and the stats are
 * taken from the hub in PreInit, and Init then subscribes to the reporter, so that order matters.
 * Wins only touch the dot; the badges are read afresh from the saved record at each Show.
 */
#include "ui/SetGridSettings.h"

#include <algorithm>

#include "core/GameCore.h"
#include "persistence/GameStats.h"
#include "platform/ui/Image.h"
#include "results/VictoryReporter.h"

namespace BrassOwl::MenuUI {

void SetGridSettings::PreInit() {
    UICanvas::PreInit();
    if (const ::GameCore* hub = GameCore.Get()) {
        _reporter = hub->VictoryReporter;
        _stats = hub->GameStats;
    }
}

void SetGridSettings::Init() {
    UICanvas::Init();
    if (::VictoryReporter* r = _reporter.Get()) {
        r->ReportVictory.Subscribe(this, &SetGridSettings::CheckWin);
        // Remembers the reporter actually subscribed to, so Finish unsubscribes from that one. The
        // subscription lasts from Init to Finish and does not depend on Show.
        _listened = _reporter;
    }
}

void SetGridSettings::Finish() {
    UICanvas::Finish();
    if (::VictoryReporter* r = _listened.Get())
        r->ReportVictory.Unsubscribe(this, &SetGridSettings::CheckWin);
    _listened = nullptr;
}

void SetGridSettings::CheckWin(const VictoryReport& report) {
    if (report.NewWin)
        if (tw::Image* dot = NotificationDot.Get()) dot->SetEnabled(true);
}

void SetGridSettings::Show() {
    UICanvas::Show();
    if (tw::Image* dot = NotificationDot.Get()) dot->SetEnabled(false);
    const ::GameStats* stats = _stats.Get();
    const GameStatsData* record = stats ? stats->GameStatsData.get() : nullptr;
    const size_t count = std::max(Badges.size(), Outlines.size());
    // Badges and outlines may differ in length, and the record may be shorter than both. With 12
    // badges, 10 outlines and 8 recorded levels, indices 8 to 11 count as not beaten, and 10 and
    // 11 touch only a badge. Without a record everything is switched off.
    for (size_t i = 0; i < count; ++i) {
        const bool beaten = record && i < record->LevelsBeaten.size() && record->LevelsBeaten[i];
        if (i < Badges.size())
            if (tw::Image* badge = Badges[i].Get()) badge->SetEnabled(beaten);
        if (i < Outlines.size())
            if (tw::Image* outline = Outlines[i].Get()) outline->SetEnabled(beaten);
    }
}

void SetGridSettings::Reflect(tw::TypeBuilder<SetGridSettings>& type) {
    type.Base<UICanvas>()
        .Field("Badges", &SetGridSettings::Badges)
        .PerLevel()
        .Field("Outlines", &SetGridSettings::Outlines)
        .PerLevel()
        .Field("NotificationDot", &SetGridSettings::NotificationDot);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::SetGridSettings)

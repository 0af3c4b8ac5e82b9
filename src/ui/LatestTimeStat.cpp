/*
 * Shows the last winning lap on a label, driven by two events: a victory report writes the time
 * and a change of nearest level replaces it. Init must come before Activate, since it fills in the
 * reporter and scroller that Activate subscribes to.
 */
#include "ui/LatestTimeStat.h"

#include "core/GameCore.h"
#include "navigation/Scroller.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "results/VictoryReporter.h"
#include "ui/LapTimeParts.h"

void LatestTimeStat::Init() {
    if (const ::GameCore* hub = GameCore.Get()) {
        if (!VictoryReporter) VictoryReporter = hub->VictoryReporter;
        if (!Scroller) Scroller = hub->Scroller;
    }
    _label = GetNode()->GetComponent<tw::Text>();
}

void LatestTimeStat::Activate() {
    // Clears earlier subscriptions, so activating twice does not register the handlers twice.
    Deactivate();
    // Deactivate works on these copies, so it reaches the objects subscribed to even if the public
    // references change meanwhile.
    _listenedReporter = VictoryReporter;
    _listenedScroller = Scroller;
    if (::VictoryReporter* r = _listenedReporter.Get())
        r->ReportVictory.Subscribe(this, &LatestTimeStat::RecordLatest);
    if (::Scroller* s = _listenedScroller.Get())
        s->NearestLevelHasChanged.Subscribe(this, &LatestTimeStat::ClearText);
}

void LatestTimeStat::Deactivate() {
    if (::VictoryReporter* r = _listenedReporter.Get())
        r->ReportVictory.Unsubscribe(this, &LatestTimeStat::RecordLatest);
    if (::Scroller* s = _listenedScroller.Get())
        s->NearestLevelHasChanged.Unsubscribe(this, &LatestTimeStat::ClearText);
    _listenedReporter = nullptr;
    _listenedScroller = nullptr;
}

void LatestTimeStat::RecordLatest(const VictoryReport& report) {
    UpdateText(report.Level, report.LapTime);
}

void LatestTimeStat::UpdateText(int level, int time) {
    // For level 0 the cap stands in for the time, which FormattedTime turns into an empty string.
    if (tw::Text* label = _label.Get()) label->SetText(FormattedTime(level == 0 ? Cap : time, Cap));
}

void LatestTimeStat::ClearText(int) {
    if (tw::Text* label = _label.Get()) label->SetText("_");
}

std::string LatestTimeStat::FormattedTime(int lapRecord, int cap) {
    if (lapRecord >= cap) return {};
    // Fractions are cut, not rounded: 125900 ms gives 125900 / 60000 = 2 minutes and 125 % 60 = 5
    // seconds, "2m 5s".
    const LapTimeParts parts(lapRecord);
    return std::to_string(parts.Minutes) + "m " + std::to_string(parts.Seconds) + "s";
}

void LatestTimeStat::Reflect(tw::TypeBuilder<LatestTimeStat>& type) {
    type.Base<LiveCoreObject>()
        .Field("VictoryReporter", &LatestTimeStat::VictoryReporter)
        .Field("Scroller", &LatestTimeStat::Scroller);
}

TW_REGISTER_COMPONENT(LatestTimeStat)

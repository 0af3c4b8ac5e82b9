#pragma once
#include <string>

#include "core/LiveCoreObject.h"
#include "results/VictoryReport.h"

namespace tw {
class Text;
}
class GameStats;
class Scroller;
class StateController;
class VictoryReporter;

// The best time of the level under the needle, in two labels: "1:05." and the hundredths "43". A level
// whose best lap is at or above Cap (no recorded finish) shows nothing. It shows the carousel's target
// level at start and on every UI state change too, so a returning player sees the best time at once.
class BestTimeStat : public LiveCoreObject {
public:
    tw::Ref<::GameStats> GameStats;  // authored; else the hub's
    tw::Ref<::Scroller> Scroller;    // authored; else the hub's
    int Cap = 600000;                // milliseconds
    tw::Ref<tw::Text> TextA, TextB;

    void Init() override;
    void Activate() override;
    void Begin() override;
    void Deactivate() override;

    void UpdateText(int level);
    void AcknowledgeNewScore(const VictoryReport& report);
    void ShowTargetLevel();
    // Minutes, ":", two-digit seconds, "." (65430 ms: "1:05."); `msOnly` the two-digit hundredths ("43").
    static std::string FormattedTime(int lapRecord, std::string& msOnly);

    static void Reflect(tw::TypeBuilder<BestTimeStat>& type);

private:
    tw::Ref<::VictoryReporter> _reporter;
    tw::Ref<::Scroller> _listened;
    tw::Ref<::StateController> _states;
};

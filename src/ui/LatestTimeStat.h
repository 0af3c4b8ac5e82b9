#pragma once
#include <string>

#include "core/LiveCoreObject.h"
#include "results/VictoryReport.h"

namespace tw {
class Text;
}
class Scroller;
class VictoryReporter;

// The time of the run just won, on the label of its node ("1m 5s"); "_" once the needle moves to
// another level. The first level (0) always shows an empty label.
class LatestTimeStat : public LiveCoreObject {
public:
    static constexpr int Cap = 599999;  // milliseconds; at or above: empty

    tw::Ref<::VictoryReporter> VictoryReporter;  // authored; else the hub's
    tw::Ref<::Scroller> Scroller;                // authored; else the hub's

    void Init() override;
    void Activate() override;
    void Deactivate() override;

    void RecordLatest(const VictoryReport& report);
    void UpdateText(int level, int time);
    void ClearText(int level);
    // Minutes and seconds without leading zeros: "1m 5s" for 65430 ms, "0m 0s" for 0; empty at or
    // above `cap`.
    static std::string FormattedTime(int lapRecord, int cap);

    static void Reflect(tw::TypeBuilder<LatestTimeStat>& type);

private:
    tw::Ref<tw::Text> _label;
    tw::Ref<::VictoryReporter> _listenedReporter;
    tw::Ref<::Scroller> _listenedScroller;
};

#pragma once
#include <vector>

#include "results/VictoryReport.h"
#include "ui/UICanvas.h"

namespace tw {
class Image;
}
class GameStats;
class VictoryReporter;

namespace BrassOwl::MenuUI {

// The badges canvas: one badge and outline per level, shown for the levels beaten. A new win lights
// the notification dot; opening the canvas clears it.
class SetGridSettings : public UICanvas {
public:
    std::vector<tw::Ref<tw::Image>> Badges, Outlines;  // one per level
    tw::Ref<tw::Image> NotificationDot;                // authored

    void PreInit() override;
    void Init() override;
    void Finish() override;
    void Show() override;

    void CheckWin(const VictoryReport& report);

    static void Reflect(tw::TypeBuilder<SetGridSettings>& type);

private:
    tw::Ref<::VictoryReporter> _reporter;
    tw::Ref<::GameStats> _stats;
    tw::Ref<::VictoryReporter> _listened;
};

}  // namespace BrassOwl::MenuUI

#pragma once
#include "ui/ScoreDisplay.h"

namespace tw {
class CanvasRenderer;
class Image;
}  // namespace tw
class MaterialGrabber;

// The scoreboard's flag: raised (foreground shown) when the level under the needle has been beaten,
// coloured with that level's own colour.
class FlagDisplay : public ScoreDisplay {
public:
    static constexpr const char* FlagColourProperty = "_GREEN_RGB_0_1_0";

    tw::Ref<::MaterialGrabber> MaterialGrabber;    // optional
    tw::Ref<tw::CanvasRenderer> ForegroundCanvas;  // alpha 1 when beaten
    tw::Ref<tw::Image> FGFlag;

    void Init() override;
    void SwitchScoreDisplay(int level) override;

    static void Reflect(tw::TypeBuilder<FlagDisplay>& type);
};

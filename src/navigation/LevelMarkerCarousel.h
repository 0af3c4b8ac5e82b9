#pragma once
#include <vector>

#include "navigation/LevelGauge.h"
#include "platform/anim/Color.h"

namespace tw {
class Image;
}
class GameStats;
class MaterialGrabber;

// The level gauge of the levels screen, whose dots also take the level colours once at boot.
class LevelMarkerCarousel : public LevelGauge {
public:
    std::vector<tw::Ref<tw::Image>> Dots;        // authored: one per level
    tw::Color DotColor = tw::Color::White;       // authored: every dot's colour unless ColorLink
    bool ColorLink = false;                      // authored: dot i in level i's colour
    tw::Ref<::MaterialGrabber> MaterialGrabber;  // the hub's, else authored

    void Init() override;
    void Begin() override;
    // Colours the dots; needs a material grabber (level colours are ready after the core Init phase).
    void ApplyColors();

    static void Reflect(tw::TypeBuilder<LevelMarkerCarousel>& type);

private:
    tw::Ref<::GameStats> _gameStats;
};

#pragma once
#include "core/LiveCoreObject.h"
#include "platform/anim/Color.h"

class FancyToggle;
class SettingToggle;
namespace tw {
class Image;
}

// Paints the image on its node Clicked while the switch on the same node (a SettingToggle or a
// FancyToggle) is on, Unclicked while it is off, every frame; the switch and image are taken at Init.
class FadeOutToggleColor : public LiveCoreObject {
public:
    tw::Color Clicked = tw::Color::White;    // authored
    tw::Color Unclicked = tw::Color::White;  // authored

    void Init() override;
    void CoreUpdate() override;

    static void Reflect(tw::TypeBuilder<FadeOutToggleColor>& type);

private:
    bool ToggleIsOn() const;

    tw::Ref<SettingToggle> _setting;
    tw::Ref<FancyToggle> _fancy;
    tw::Ref<tw::Image> _image;
};

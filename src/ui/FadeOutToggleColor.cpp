/*
 * Polls the switch beside it and writes one of two colours to the image, so no change event is
 * needed.
 */
#include "ui/FadeOutToggleColor.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "ui/FancyToggle.h"
#include "ui/SettingToggle.h"

void FadeOutToggleColor::Init() {
    _setting = GetComponent<SettingToggle>();
    _fancy = GetComponent<FancyToggle>();
    _image = GetComponent<tw::Image>();
}

// A SettingToggle is asked first and decides alone if both kinds are present; with neither, the
// result is off. A FancyToggle reports its new state when its slide ends, so the colour changes
// then.
bool FadeOutToggleColor::ToggleIsOn() const {
    if (const SettingToggle* setting = _setting.Get()) return setting->GetState();
    if (const FancyToggle* fancy = _fancy.Get()) return fancy->SwitchedOn();
    return false;
}

void FadeOutToggleColor::CoreUpdate() {
    if (tw::Image* image = _image.Get()) image->Color = (ToggleIsOn() ? Clicked : Unclicked).ToVec4();
}

void FadeOutToggleColor::Reflect(tw::TypeBuilder<FadeOutToggleColor>& type) {
    type.Base<LiveCoreObject>()
        .Field("Clicked", &FadeOutToggleColor::Clicked)
        .Field("Unclicked", &FadeOutToggleColor::Unclicked);
}

TW_REGISTER_COMPONENT(FadeOutToggleColor)

#pragma once
#include "platform/ui/Sprite.h"
#include "ui/SettingSwitches.h"
#include "ui/UIButton.h"

namespace tw {
class Image;
}

// A settings switch shown as an icon: OnImg at full alpha while its setting is on, OffImg at 0.4 while
// off. It keeps nothing itself; the setting's keeper does.
class SettingToggle : public UIButton {
public:
    using Type = SettingSwitches::Type;

    tw::Sprite OnImg;
    tw::Sprite OffImg;
    tw::Ref<tw::Image> Target;  // authored: the icon
    Type Setting = Type::Music;

    void Begin() override;
    void DoThing() override;
    // Flips the setting without the base action.
    void Toggle();
    bool GetState() const;
    void SetState(bool state);
    void SetAlpha(bool state);

    static void Reflect(tw::TypeBuilder<SettingToggle>& type);
};

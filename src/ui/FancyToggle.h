#pragma once
#include <span>

#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/time/Routine.h"
#include "ui/SettingSwitches.h"
#include "ui/UIButton.h"

namespace tw {
class CanvasRenderer;
class RectTransform;
}  // namespace tw

// A sliding switch: the handle runs along the rail in 0.3 s and the fill fades with it; taps during a
// slide are ignored. When DrivesSetting is on it shows and flips one of the player's switches (its
// starting position is then the switch's state, not Default).
class FancyToggle : public UIButton {
public:
    enum class Mode : int { On = 0, Off = 1 };

    Mode Default = Mode::On;
    tw::Ref<tw::RectTransform> Handle;
    tw::Ref<tw::RectTransform> Rail;
    tw::Ref<tw::CanvasRenderer> Fill;
    tw::AnimationCurve Easing = tw::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool DrivesSetting = false;
    SettingSwitches::Type Setting = SettingSwitches::Type::Music;

    void Init() override;
    void DoThing() override;
    void SetDefaults();
    virtual void ToggleSetting(bool state);
    bool SwitchedOn() const { return _switchedOn; }
    bool Pressable() const { return _pressable; }

    static void Reflect(tw::TypeBuilder<FancyToggle>& type);
    friend std::span<const tw::EnumName<Mode>> EnumNamesOf(Mode);

private:
    tw::Routine Slide(bool on);
    void Place(float a);

    float _duration = 0.3f;
    bool _pressable = true;
    bool _switchedOn = false;
    float _posA = 0.0f;
    float _posB = 0.0f;
};

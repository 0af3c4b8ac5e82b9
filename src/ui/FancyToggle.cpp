/*
 * Animates a switch between off at 0 and on at 1, and commits the new state when the slide ends.
 * Init places the handle without animation; a press starts Slide, which calls Place once a frame
 * and then ToggleSetting. The flag _pressable is false for the length of a slide, so two slides
 * never fight over the handle.
 */
#include "ui/FancyToggle.h"

#include "core/GameCore.h"

#include <algorithm>
#include <array>

#include "platform/scene/World.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr std::array<tw::EnumName<FancyToggle::Mode>, 2> kModes{{
    {FancyToggle::Mode::On, "On"},
    {FancyToggle::Mode::Off, "Off"},
}};
}  // namespace

std::span<const tw::EnumName<FancyToggle::Mode>> EnumNamesOf(FancyToggle::Mode) {
    return kModes;
}

void FancyToggle::Init() {
    UIButton::Init();
    _posA = 0.0f;
    // The rail's authored width: its rectangle may not be laid out yet this early.
    _posB = Rail ? Rail->SizeDelta.x : 0.0f;
    // Must come before SetDefaults, which would otherwise place the handle by the authored Default
    // and write that over the player's setting.
    if (DrivesSetting) Default = SettingSwitches::Get(GameCore.Get(), Setting) ? Mode::On : Mode::Off;
    SetDefaults();
}

void FancyToggle::SetDefaults() {
    const bool on = Default == Mode::On;
    Place(on ? 1.0f : 0.0f);
    _switchedOn = on;
    ToggleSetting(on);
}

void FancyToggle::DoThing() {
    if (_pressable) StartCoroutine(Slide(!_switchedOn));
}

tw::Routine FancyToggle::Slide(bool on) {
    _pressable = false;
    float t = 0.0f;
    while (t < _duration) {
        t += GetWorld()->Time().DeltaTime();
        // Clamped because the last frame usually oversteps: t of 0.32 against 0.3 still gives 1.
        const float p = _duration > 0.0f ? std::clamp(t / _duration, 0.0f, 1.0f) : 0.0f;
        const float e = Easing(p);
        Place(on ? e : 1.0f - e);
        co_await tw::NextFrame{};
    }
    // Lands exactly on the end position even if the easing curve does not finish at 1.
    Place(on ? 1.0f : 0.0f);
    _switchedOn = on;
    ToggleSetting(on);
    _pressable = true;
}

void FancyToggle::Place(float a) {
    // On a rail 60 wide, a of 0.25 puts the handle at 15. The clamp keeps an overshooting curve
    // from pushing it off the rail.
    if (tw::RectTransform* handle = Handle.Get())
        handle->AnchoredPosition = {_posA + std::clamp(a, 0.0f, 1.0f) * (_posB - _posA), 0.0f};
    if (tw::CanvasRenderer* fill = Fill.Get()) fill->SetAlpha(a);
}

void FancyToggle::ToggleSetting(bool state) {
    // Writes only on a difference, so placing the switch at Init does not set a value that already
    // holds.
    if (DrivesSetting && SettingSwitches::Get(GameCore.Get(), Setting) != state)
        SettingSwitches::Set(GameCore.Get(), Setting, state);
}

void FancyToggle::Reflect(tw::TypeBuilder<FancyToggle>& type) {
    type.Base<UIButton>()
        .Field("Default", &FancyToggle::Default)
        .Field("Handle", &FancyToggle::Handle)
        .Field("Rail", &FancyToggle::Rail)
        .Field("Fill", &FancyToggle::Fill)
        .Field("Easing", &FancyToggle::Easing)
        .Field("DrivesSetting", &FancyToggle::DrivesSetting)
        .Field("Setting", &FancyToggle::Setting);
}

TW_REGISTER_COMPONENT(FancyToggle)

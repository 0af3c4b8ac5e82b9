/*
 * Flips one setting through SettingSwitches and redraws its icon to match. Begin draws the icon
 * from the stored state; after that DoThing and Toggle both go through SetState, which writes the
 * setting and then updates the icon.
 */
#include "ui/SettingToggle.h"

#include "core/GameCore.h"

#include "platform/ui/Image.h"

void SettingToggle::Begin() {
    UIButton::Begin();
    SetAlpha(GetState());
}

void SettingToggle::DoThing() {
    // Flipped before the base action runs, so that action already sees the new state.
    SetState(!GetState());
    UIButton::DoThing();
}

void SettingToggle::Toggle() {
    SetState(!GetState());
}

bool SettingToggle::GetState() const {
    return SettingSwitches::Get(GameCore.Get(), Setting);
}

void SettingToggle::SetState(bool state) {
    SettingSwitches::Set(GameCore.Get(), Setting, state);
    SetAlpha(state);
}

void SettingToggle::SetAlpha(bool state) {
    tw::Image* target = Target.Get();
    if (!target) return;
    target->Sprite = state ? OnImg : OffImg;
    target->SetAlpha(state ? 1.0f : 0.4f);
}

void SettingToggle::Reflect(tw::TypeBuilder<SettingToggle>& type) {
    type.Base<UIButton>()
        .Field("OnImg", &SettingToggle::OnImg)
        .Field("OffImg", &SettingToggle::OffImg)
        .Field("Target", &SettingToggle::Target)
        .Field("Setting", &SettingToggle::Setting)
        .Method("Toggle", &SettingToggle::Toggle);
}

TW_REGISTER_COMPONENT(SettingToggle)

/*
 * Turns game moments into preset haptic pulses, gated by one stored switch. PreInit loads the
 * switch from the save, the play methods test it before they reach the haptics service, and Mute
 * changes it and writes it back. PreInit has to run before the first pulse, or the default of true
 * decides instead of the stored choice.
 */
#include "audio/HapticPrompter.h"

#include "persistence/SaveLoadManager.h"
#include "platform/services/Haptics.h"

using BrassOwl::SaveLoad::SaveLoadManager;

void HapticPrompter::PreInit() {
    IsEnabled = SaveLoadManager::GetHapticsState();
}

void HapticPrompter::PlayHaptic(float amp, float) {
    if (!IsEnabled) return;
    // Highest band first, with strict bounds: 0.8 fails this test and plays SoftImpact, and so
    // does exactly 0.95f.
    if (amp > 0.95f)
        tw::Haptics::PlayPreset(tw::HapticPreset::Selection);
    else if (amp > 0.7f)
        tw::Haptics::PlayPreset(tw::HapticPreset::SoftImpact);
    else if (amp > 0.1f)
        tw::Haptics::PlayPreset(tw::HapticPreset::LightImpact);
}

void HapticPrompter::PlayLauncherImpact() {
    if (IsEnabled) tw::Haptics::PlayPreset(tw::HapticPreset::Selection);
}

void HapticPrompter::PlayHeavyImpact() {
    if (IsEnabled) tw::Haptics::PlayPreset(tw::HapticPreset::HeavyImpact);
}

void HapticPrompter::PlayButtonHaptic() {
    if (IsEnabled) tw::Haptics::PlayPreset(tw::HapticPreset::Selection);
}

void HapticPrompter::Mute(bool mute) {
    // The base call updates IsEnabled, which SavePrefs then stores; the other way round the old
    // value would be saved.
    Prompter::Mute(mute);
    SavePrefs();
}

void HapticPrompter::SavePrefs() {
    SaveLoadManager::SetHaptics(IsEnabled);
}

void HapticPrompter::Reflect(tw::TypeBuilder<HapticPrompter>& type) {
    type.Base<Prompter>()
        .Method("PlayLauncherImpact", &HapticPrompter::PlayLauncherImpact)
        .Method("PlayHeavyImpact", &HapticPrompter::PlayHeavyImpact)
        .Method("PlayButtonHaptic", &HapticPrompter::PlayButtonHaptic)
        .Method("Mute", &HapticPrompter::Mute)
        .Method("SavePrefs", &HapticPrompter::SavePrefs);
}

TW_REGISTER_COMPONENT(HapticPrompter)

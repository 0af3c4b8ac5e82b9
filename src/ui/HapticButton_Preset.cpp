/*
 * Maps the authored Preset to a platform haptic preset by position in a table and plays it on a
 * press, without the base button action.
 */
#include "ui/HapticButton_Preset.h"

#include <array>

#include "platform/services/Haptics.h"

namespace {
using Pattern = HapticButton_Preset::Pattern;
constexpr std::array<tw::EnumName<Pattern>, 6> kPatterns{{
    {Pattern::Soft, "Soft"},
    {Pattern::Light, "Light"},
    {Pattern::Medium, "Medium"},
    {Pattern::Heavy, "Heavy"},
    {Pattern::Rigid, "Rigid"},
    {Pattern::Selection, "Selection"},
}};
// The order must follow the numbers of Pattern, which index this table: Rigid is 4 and finds
// RigidImpact.
constexpr std::array<tw::HapticPreset, 6> kPresets{
    tw::HapticPreset::SoftImpact,  tw::HapticPreset::LightImpact, tw::HapticPreset::MediumImpact,
    tw::HapticPreset::HeavyImpact, tw::HapticPreset::RigidImpact, tw::HapticPreset::Selection,
};
}  // namespace

std::span<const tw::EnumName<Pattern>> EnumNamesOf(Pattern) {
    return kPatterns;
}

void HapticButton_Preset::DoThing() {
    const auto i = static_cast<size_t>(Preset);
    // A number outside the table plays nothing; a negative one becomes a huge size_t and fails the
    // same test.
    if (i < kPresets.size()) tw::Haptics::PlayPreset(kPresets[i]);
}

void HapticButton_Preset::Reflect(tw::TypeBuilder<HapticButton_Preset>& type) {
    type.Base<UIButton>().Field("Preset", &HapticButton_Preset::Preset);
}

TW_REGISTER_COMPONENT(HapticButton_Preset)

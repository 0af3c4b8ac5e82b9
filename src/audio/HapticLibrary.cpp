/*
 * Plays a stored haptic clip by its index in an authored list, setting the fallback preset just
 * before in the same call.
 */
#include "audio/HapticLibrary.h"

#include "platform/os/Format.h"
#include "platform/os/Log.h"

void HapticLibrary::PlayHapticClip(int index) {
    tw::Haptics::SetClipFallback(tw::HapticPreset::LightImpact);
    // Negatives are ruled out before the cast, since -1 as size_t would be a huge number. With 3
    // items, 0 to 2 pass.
    if (index < 0 || static_cast<size_t>(index) >= HapticItems.size()) {
        tw::Log::Warning(
            tw::Format("HapticLibrary: no haptic clip {0} (the library has {1})", index, HapticItems.size()));
        return;
    }
    tw::Haptics::PlayClip(HapticItems[static_cast<size_t>(index)].HapticClip);
}

void HapticLibrary::Reflect(tw::TypeBuilder<HapticLibrary>& type) {
    type.Base<LiveCoreObject>()
        .Field("HapticItems", &HapticLibrary::HapticItems)
        .Method("PlayHapticClip", &HapticLibrary::PlayHapticClip);
}

TW_REGISTER_COMPONENT(HapticLibrary)

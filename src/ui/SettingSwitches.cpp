/*
 * Maps each setting to the object that holds it, for reading and for writing. Get and Set switch
 * over the same types and reach the holders through the hub, so a new setting needs a case in both
 * as well as a name in the table. Nothing is cached here: each Get reads the live object, and each
 * Set changes it and then has the value stored.
 */
#include "ui/SettingSwitches.h"

#include <array>

#include "audio/HapticPrompter.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"
#include "persistence/SaveLoadManager.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/scene/Node.h"

using BrassOwl::SaveLoad::SaveLoadManager;

namespace SettingSwitches {

namespace {
// The array size is written out, so it must grow along with the enum.
constexpr std::array<tw::EnumName<Type>, 6> kTypes{{
    {Type::Music, "Music"},
    {Type::Sound, "Sound"},
    {Type::Haptics, "Haptics"},
    {Type::Colorblind, "Colorblind"},
    {Type::AntiAliasing, "AntiAliasing"},
    {Type::HighQuality, "HighQuality"},
}};

// Looks from the main camera's node up through its parents, so the layer need not sit on the
// camera itself. The hub must not be null; Get and Set check it before calling.
tw::PostProcessLayer* PostProcess(const GameCore* hub) {
    const tw::Camera* camera = hub->MainCamera.Get();
    return camera && camera->GetNode() ? camera->GetNode()->GetComponentInParent<tw::PostProcessLayer>()
                                       : nullptr;
}
}  // namespace

// The argument's value is ignored; its type alone picks the overload. The table has static
// lifetime, so the returned span stays valid.
std::span<const tw::EnumName<Type>> EnumNamesOf(Type) {
    return kTypes;
}

bool Get(const GameCore* hub, Type type) {
    if (!hub) return false;
    switch (type) {
        case Type::Music:
            return hub->CoreMusicPlayer && hub->CoreMusicPlayer->IsEnabled;
        case Type::Sound:
            return hub->SoundPrompter && hub->SoundPrompter->IsEnabled;
        case Type::Haptics:
            return hub->HapticPrompter && hub->HapticPrompter->IsEnabled;
        case Type::Colorblind:
            return hub->GameStats && hub->GameStats->GameStatsData &&
                   hub->GameStats->GameStatsData->Colorblind;
        case Type::AntiAliasing: {
            const tw::PostProcessLayer* layer = PostProcess(hub);
            return layer && layer->AntiAliasing;
        }
        case Type::HighQuality: {
            const tw::PostProcessLayer* layer = PostProcess(hub);
            // Only High reads as on; any other quality level reads as off.
            return layer && layer->Quality == tw::PostProcessLayer::QualityLevel::High;
        }
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

void Set(GameCore* hub, Type type, bool on) {
    if (!hub) return;
    switch (type) {
        case Type::Music:
            if (MusicPlayer* music = hub->CoreMusicPlayer.Get()) {
                // Mute has the opposite sense to the switch: on = true calls Mute(false). The
                // change comes before SavePrefs so that the new state is there to be saved. Sound
                // and haptics follow the same order.
                music->Mute(!on);
                music->SavePrefs();
            }
            break;
        case Type::Sound:
            if (SoundPrompter* sounds = hub->SoundPrompter.Get()) {
                sounds->Mute(!on);
                sounds->SavePrefs();
            }
            break;
        case Type::Haptics:
            if (HapticPrompter* haptics = hub->HapticPrompter.Get()) {
                haptics->Mute(!on);
                haptics->SavePrefs();
            }
            break;
        case Type::Colorblind:
            // The flag lives in the progress record, so it is changed through ChangeStat instead
            // of being assigned directly. The record is checked first because the flag is read
            // from it to make the call.
            if (GameStats* stats = hub->GameStats.Get(); stats && stats->GameStatsData)
                stats->ChangeStat(stats->GameStatsData->Colorblind, on, true);
            break;
        case Type::AntiAliasing:
            if (tw::PostProcessLayer* layer = PostProcess(hub)) {
                // The layer has no save of its own here, so the value is also handed to
                // SaveLoadManager. Without a layer nothing is changed or stored.
                layer->AntiAliasing = on;
                SaveLoadManager::SetAntiAliasing(on);
            }
            break;
        case Type::HighQuality:
            if (tw::PostProcessLayer* layer = PostProcess(hub)) {
                layer->Quality =
                    on ? tw::PostProcessLayer::QualityLevel::High : tw::PostProcessLayer::QualityLevel::Low;
                SaveLoadManager::SetHighQuality(on);
            }
            break;
    }
}

}  // namespace SettingSwitches

#include "ui/SettingSwitches.h"

#include <array>

#include "audio/HapticPrompter.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"

namespace SettingSwitches {

namespace {
constexpr std::array<tw::EnumName<Type>, 4> kTypes{{
    {Type::Music, "Music"},
    {Type::Sound, "Sound"},
    {Type::Haptics, "Haptics"},
    {Type::Colorblind, "Colorblind"},
}};
}  // namespace

std::span<const tw::EnumName<Type>> EnumNamesOf(Type) {
    return kTypes;
}

bool Get(const GameCore* hub, Type type) {
    if (!hub) return false;
    switch (type) {
        case Type::Music: return hub->CoreMusicPlayer && hub->CoreMusicPlayer->IsEnabled;
        case Type::Sound: return hub->SoundPrompter && hub->SoundPrompter->IsEnabled;
        case Type::Haptics: return hub->HapticPrompter && hub->HapticPrompter->IsEnabled;
        case Type::Colorblind:
            return hub->GameStats && hub->GameStats->GameStatsData && hub->GameStats->GameStatsData->Colorblind;
    }
    return false;
}

void Set(GameCore* hub, Type type, bool on) {
    if (!hub) return;
    switch (type) {
        case Type::Music:
            if (MusicPlayer* music = hub->CoreMusicPlayer.Get()) {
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
            if (GameStats* stats = hub->GameStats.Get(); stats && stats->GameStatsData)
                stats->ChangeStat(stats->GameStatsData->Colorblind, on, true);
            break;
    }
}

}  // namespace SettingSwitches

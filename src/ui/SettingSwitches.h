#pragma once
#include <span>

#include "platform/reflect/FieldCodec.h"

class GameCore;

// The player's switches as the settings controls see them: where each is kept (the music player, the
// sound and haptic prompters, the progress record's colour-blind flag, the main camera's post-process
// layer for anti-aliasing and picture quality), read and changed in one place, and stored at every
// change so that it survives a restart.
namespace SettingSwitches {

enum class Type : int {
    Music = 0,
    Sound = 1,
    Haptics = 2,
    Colorblind = 3,
    AntiAliasing = 4,
    HighQuality = 5
};

// Off when the hub or the keeper of the switch is missing.
bool Get(const GameCore* hub, Type type);
void Set(GameCore* hub, Type type, bool on);

std::span<const tw::EnumName<Type>> EnumNamesOf(Type);

}  // namespace SettingSwitches

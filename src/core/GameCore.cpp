#include "core/GameCore.h"

void GameCore::Reflect(tw::TypeBuilder<GameCore>& type) { type.Base<CoreObject>(); }

TW_REGISTER_COMPONENT(GameCore)

#include "level/LevelLoader.h"

void LevelLoader::Reflect(tw::TypeBuilder<LevelLoader>& type) {
    type.Base<CoreObject>();
}

TW_REGISTER_COMPONENT(LevelLoader)

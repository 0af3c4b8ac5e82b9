#include "level/LevelLoader.h"

#include "persistence/GameStats.h"

void LevelLoader::PreInit() {
    // Before the build list has been read (tools, tests) a list given in code stands.
    if (GameStats::BuildLevelCount == 0) return;
    SceneIndices.clear();
    for (size_t i = 0; i < GameStats::BuildLevelCount; ++i)
        SceneIndices.push_back(FirstFewBuildScenesToExclude + static_cast<int>(i));
}

void LevelLoader::Reflect(tw::TypeBuilder<LevelLoader>& type) {
    type.Base<CoreObject>();
}

TW_REGISTER_COMPONENT(LevelLoader)

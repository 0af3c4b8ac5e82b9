#pragma once
#include <vector>

#include "core/CoreObject.h"

// Maps level numbers to the build indices of their scenes (level n lives in build scene n + 3).
class LevelLoader : public CoreObject {
public:
    // Build index of each level's scene, by level number; the level hubs look their own index up here.
    std::vector<int> SceneIndices;

    // The first build scenes are not levels: the core scene, the capture scene, the tutorial.
    static constexpr int FirstFewBuildScenesToExclude = 3;

    // Builds SceneIndices = [3, 4, ...], one per level of the build (GameStats::BuildLevelCount).
    void PreInit() override;

    static void Reflect(tw::TypeBuilder<LevelLoader>& type);
};

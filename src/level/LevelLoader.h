#pragma once
#include <vector>

#include "core/CoreObject.h"

// Maps level numbers to the build indices of their scenes (level n lives in build scene n + 3).
class LevelLoader : public CoreObject {
public:
    // Build index of each level's scene, by level number; the level hubs look their own index up here.
    std::vector<int> SceneIndices;

    static void Reflect(tw::TypeBuilder<LevelLoader>& type);
};

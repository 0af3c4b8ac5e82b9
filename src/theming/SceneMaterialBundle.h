#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/render/Material.h"

// The materials of one level, so that boot code can change them all at once.
class SceneMaterialBundle : public LiveCoreObject {
public:
    std::vector<tw::MaterialDef> Materials;  // authored

    static void Reflect(tw::TypeBuilder<SceneMaterialBundle>& type);
};

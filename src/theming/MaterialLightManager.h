#pragma once
#include <vector>

#include "core/CoreObject.h"

class SceneMaterialBundle;

// Switches the scene light ("_SCENE_LIGHT_EFFECT", 0 plain palette colour .. 1 fully lit) of every level's
// materials; the boot turns them all on.
class MaterialLightManager : public CoreObject {
public:
    std::vector<tw::Ref<SceneMaterialBundle>> Bundles;  // authored: one per level

    void PreInit() override;
    void ApplySceneLights();
    void ChangeBundleLights(const SceneMaterialBundle& bundle, float light);

    static void Reflect(tw::TypeBuilder<MaterialLightManager>& type);

private:
    int _sceneLightId = -1;
};

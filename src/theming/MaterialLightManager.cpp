#include "theming/MaterialLightManager.h"

#include "platform/render/Material.h"
#include "theming/SceneMaterialBundle.h"

void MaterialLightManager::PreInit() {
    CoreObject::PreInit();
    _sceneLightId = tw::Material::PropertyToId("_SCENE_LIGHT_EFFECT");
}

void MaterialLightManager::ApplySceneLights() {
    for (const tw::Ref<SceneMaterialBundle>& bundle : Bundles)
        if (bundle) ChangeBundleLights(*bundle, 1.0f);
}

void MaterialLightManager::ChangeBundleLights(const SceneMaterialBundle& bundle, float light) {
    // Called before PreInit by tools and tests alike.
    if (_sceneLightId < 0) _sceneLightId = tw::Material::PropertyToId("_SCENE_LIGHT_EFFECT");
    for (const tw::MaterialDef& material : bundle.Materials)
        tw::MaterialLibrary::Get(material)->SetFloat(_sceneLightId, light);
}

void MaterialLightManager::Reflect(tw::TypeBuilder<MaterialLightManager>& type) {
    type.Base<CoreObject>()
        .Field("Bundles", &MaterialLightManager::Bundles)
        .PerLevel()
        .Method("ApplySceneLights", &MaterialLightManager::ApplySceneLights);
}

TW_REGISTER_COMPONENT(MaterialLightManager)

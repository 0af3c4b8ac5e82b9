#include "theming/SceneMaterialBundle.h"

void SceneMaterialBundle::Reflect(tw::TypeBuilder<SceneMaterialBundle>& type) {
    type.Base<LiveCoreObject>().Field("Materials", &SceneMaterialBundle::Materials);
}

TW_REGISTER_COMPONENT(SceneMaterialBundle)

#include "core/InitialiseCoreObjectsFromScene.h"

#include "platform/os/Log.h"

void InitialiseCoreObjectsFromScene::Awake() {
    tw::Log::Warning(
        "<color=red>MANUALLY CALLING AWAKE FUNCS. THIS SHOULD ONLY BE HAPPENING IN SOLO MODE</color>");
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.PreInit(); });
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Init(); });
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Activate(); });
}

void InitialiseCoreObjectsFromScene::Start() {
    tw::Log::Warning(
        "<color=red>MANUALLY CALLING START FUNCS. THIS SHOULD ONLY BE HAPPENING IN SOLO MODE</color>");
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Begin(); });
}

void InitialiseCoreObjectsFromScene::OnDestroy() {
    tw::Log::Warning(
        "<color=red>MANUALLY CALLING DESTROY FUNCS. THIS SHOULD ONLY BE HAPPENING IN SOLO MODE</color>");
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Deactivate(); });
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Finish(); });
}

void InitialiseCoreObjectsFromScene::Reflect(tw::TypeBuilder<InitialiseCoreObjectsFromScene>& type) {
    type.Field("SpecificCoreObjects", &InitialiseCoreObjectsFromScene::SpecificCoreObjects);
}

TW_REGISTER_COMPONENT(InitialiseCoreObjectsFromScene)

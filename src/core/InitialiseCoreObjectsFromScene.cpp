/*
 * Stands in for the core driver when a level scene runs on its own, calling the phases on the
 * listed objects. Awake decides once, by looking for a GameCore, and keeps the answer in _solo;
 * Start and OnDestroy obey it, so the closing phases run only where the opening ones did.
 */
#include "core/InitialiseCoreObjectsFromScene.h"

#include "core/GameCore.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

void InitialiseCoreObjectsFromScene::Awake() {
    // Inside the full game the core driver runs the core scene's own objects: the level's stand-ins
    // must stay idle (they are removed with the level's other solo-play aids).
    _solo = !GetWorld()->FindObjectOfType<GameCore>();
    if (!_solo) return;
    tw::Log::Warning(
        "<color=red>MANUALLY CALLING AWAKE FUNCS. THIS SHOULD ONLY BE HAPPENING IN SOLO MODE</color>");
    // One pass over the list per phase, not three calls per object: the listed objects have all
    // had PreInit before the first Init, and can rely on each other being that far.
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.PreInit(); });
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Init(); });
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Activate(); });
}

void InitialiseCoreObjectsFromScene::Start() {
    if (!_solo) return;
    tw::Log::Warning(
        "<color=red>MANUALLY CALLING START FUNCS. THIS SHOULD ONLY BE HAPPENING IN SOLO MODE</color>");
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Begin(); });
}

void InitialiseCoreObjectsFromScene::OnDestroy() {
    if (!_solo) return;
    tw::Log::Warning(
        "<color=red>MANUALLY CALLING DESTROY FUNCS. THIS SHOULD ONLY BE HAPPENING IN SOLO MODE</color>");
    // Again whole passes, so no object is finished while another is still active.
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Deactivate(); });
    tw::ForEachLive(SpecificCoreObjects, [](CoreObject& o) { o.Finish(); });
}

void InitialiseCoreObjectsFromScene::Reflect(tw::TypeBuilder<InitialiseCoreObjectsFromScene>& type) {
    type.Field("SpecificCoreObjects", &InitialiseCoreObjectsFromScene::SpecificCoreObjects);
}

TW_REGISTER_COMPONENT(InitialiseCoreObjectsFromScene)

#include "level/DisableIfLoaded.h"

#include "level/SceneCore.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

void DisableIfLoaded::Awake() {
    const ::SceneCore* hub = SceneCore.Get();
    if (!hub) {
        tw::Log::Error("<color=red>Assign SceneCore</color>");
        return;
    }
    if (hub->PlayingSolo) {
        tw::Log::Info("<b>Playing solo mode?</b>");
        return;
    }
    // At once rather than at the end of the frame, so the nodes never take part in the full game. A target
    // may hold this component itself, so the list and the world are taken first.
    tw::World* world = GetWorld();
    const std::vector<tw::Ref<tw::Node>> targets = Targets;
    for (const auto& target : targets)
        world->DestroyImmediate(target.Get());
}

void DisableIfLoaded::Reflect(tw::TypeBuilder<DisableIfLoaded>& type) {
    type.Field("SceneCore", &DisableIfLoaded::SceneCore)
        .Required()
        .Field("Targets", &DisableIfLoaded::Targets);
}

TW_REGISTER_COMPONENT(DisableIfLoaded)

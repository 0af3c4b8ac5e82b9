#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Node;
}
class SceneCore;

// Removes authoring-only nodes (a stand-in camera, a finger for solo play, ...) when the level runs
// inside the full game; keeps them when the level is played solo. Created right after its hub, so the hub
// has decided PlayingSolo, and before everything else of the scene, so nothing on a removed node wakes.
class DisableIfLoaded : public tw::Component {
public:
    tw::Ref<::SceneCore> SceneCore;          // authored
    std::vector<tw::Ref<tw::Node>> Targets;  // authored

    int ExecutionOrder() const override { return -99; }  // the hub is -100

    static void Reflect(tw::TypeBuilder<DisableIfLoaded>& type);

protected:
    void Awake() override;
};

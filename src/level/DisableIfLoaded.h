#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Node;
}
class SceneCore;

// Removes authoring-only nodes (a stand-in camera, a finger for solo play, ...) when the level runs
// inside the full game; keeps them when the level is played solo. Created after its hub, so the hub has
// decided PlayingSolo.
class DisableIfLoaded : public tw::Component {
public:
    tw::Ref<::SceneCore> SceneCore;          // authored
    std::vector<tw::Ref<tw::Node>> Targets;  // authored

    int ExecutionOrder() const override { return 100; }

    static void Reflect(tw::TypeBuilder<DisableIfLoaded>& type);

protected:
    void Awake() override;
};

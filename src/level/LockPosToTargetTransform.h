#pragma once
#include "level/SceneObject.h"

namespace tw {
class Node;
}

// Every frame: onto Target's world position, with the world rotation identity.
class LockPosToTargetTransform : public SceneObject {
public:
    tw::Ref<tw::Node> Target;

    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<LockPosToTargetTransform>& type);
};

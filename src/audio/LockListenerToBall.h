#pragma once
#include "level/SceneObject.h"

namespace tw {
class Node;
}

// Carries its node (a level's audio listener) to the ball every frame while the level is active.
class LockListenerToBall : public SceneObject {
public:
    void Prepare() override;
    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<LockListenerToBall>& type);

private:
    tw::Ref<tw::Node> _ball;
};

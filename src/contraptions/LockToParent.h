#pragma once
#include "level/SceneObject.h"

namespace tw {
class RigidBody;
}

// Keeps its body on Parent's position every physics step (the rotation is left alone), so a part rides
// on another that moves.
class LockToParent : public SceneObject {
public:
    tw::Ref<tw::RigidBody> Parent;

    void Prepare() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<LockToParent>& type);

private:
    tw::Ref<tw::RigidBody> _rb;
};

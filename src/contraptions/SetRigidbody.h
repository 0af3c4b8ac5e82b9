#pragma once
#include "level/SceneObject.h"

namespace tw {
class RigidBody;
}

// Base of the movers that work on the rigid body of their own node (physical) or, without one, on the
// node's local transform (transform mode).
class SetRigidbody : public SceneObject {
public:
    void Prepare() override;
    tw::RigidBody* Rb() const;

    static void Reflect(tw::TypeBuilder<SetRigidbody>& type);

protected:
    tw::Ref<tw::RigidBody> _rb;
    bool _transformMode = false;
};

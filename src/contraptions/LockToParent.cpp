/*
 * Copies the parent body's position onto this node's own body on each fixed step, and does nothing
 * while either body is missing.
 */
#include "contraptions/LockToParent.h"

#include "platform/physics/RigidBody.h"

void LockToParent::Prepare() {
    _rb = GetComponent<tw::RigidBody>();
}

void LockToParent::CommenceFixedUpdate() {
    tw::RigidBody* rb = _rb.Get();
    const tw::RigidBody* parent = Parent.Get();
    if (rb && parent) rb->MovePosition(parent->Position());
}

void LockToParent::Reflect(tw::TypeBuilder<LockToParent>& type) {
    type.Base<SceneObject>().Field("Parent", &LockToParent::Parent);
}

TW_REGISTER_COMPONENT(LockToParent)

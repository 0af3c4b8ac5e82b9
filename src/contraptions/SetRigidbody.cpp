/*
 * Finds the node's own body once and records in _transformMode whether there was none, for derived
 * movers to use.
 */
#include "contraptions/SetRigidbody.h"

#include "platform/physics/RigidBody.h"

void SetRigidbody::Prepare() {
    _rb = GetComponent<tw::RigidBody>();
    _transformMode = !_rb;
}

tw::RigidBody* SetRigidbody::Rb() const {
    return _rb.Get();
}

void SetRigidbody::Reflect(tw::TypeBuilder<SetRigidbody>& type) {
    type.Base<SceneObject>();
}

TW_REGISTER_COMPONENT(SetRigidbody)

/*
 * Captures the node's world rotation in Activate and writes it back as a local rotation in each
 * CommenceUpdate.
 */
#include "level/LockMeshRotation.h"

#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"

void LockMeshRotation::Activate() {
    // Replaces any authored value at each activation.
    initialRotation = tw::QuatToEulerDegrees(GetNode()->Rotation());
}

void LockMeshRotation::CommenceUpdate() {
    GetNode()->SetLocalRotation(tw::EulerDegreesToQuat(initialRotation));
}

void LockMeshRotation::Reflect(tw::TypeBuilder<LockMeshRotation>& type) {
    type.Base<SceneObject>().Field("initialRotation", &LockMeshRotation::initialRotation);
}

TW_REGISTER_COMPONENT(LockMeshRotation)

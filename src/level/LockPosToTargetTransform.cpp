/*
 * Copies the target's world position to its own node on each update and resets the rotation.
 */
#include "level/LockPosToTargetTransform.h"

#include "platform/scene/Node.h"

void LockPosToTargetTransform::CommenceUpdate() {
    const tw::Node* target = Target.Get();
    // Without a target the node keeps both position and rotation.
    if (!target) return;
    GetNode()->SetPosition(target->Position());
    GetNode()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void LockPosToTargetTransform::Reflect(tw::TypeBuilder<LockPosToTargetTransform>& type) {
    type.Base<SceneObject>().Field("Target", &LockPosToTargetTransform::Target);
}

TW_REGISTER_COMPONENT(LockPosToTargetTransform)

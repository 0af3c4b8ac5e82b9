/*
 * Stores the local position in Prepare and reapplies it on each update; without Prepare the node
 * would sit at its parent's origin.
 */
#include "level/LockToWorldUp.h"

#include "platform/scene/Node.h"

void LockToWorldUp::Prepare() {
    _initialPos = GetNode()->LocalPosition();
}

void LockToWorldUp::CommenceUpdate() {
    GetNode()->SetLocalPosition(_initialPos);
    GetNode()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void LockToWorldUp::Reflect(tw::TypeBuilder<LockToWorldUp>& type) {
    type.Base<SceneObject>();
}

TW_REGISTER_COMPONENT(LockToWorldUp)

/*
 * Each Update adds a small turn about z to the node's current local rotation.
 */
#include "ui/RotateConstantly.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace BrassOwl::Animations {

RotateConstantly::RotateConstantly() : tw::Component(tw::TickUpdate) {}

void RotateConstantly::Update() {
    // Scaled by frame time to keep the rate steady: 90 degrees per second over a 0.02 s frame is
    // 1.8 degrees. A negative speed turns the other way.
    const float degrees = _rotationSpeed * GetWorld()->Time().DeltaTime();
    tw::Node* node = GetNode();
    // The turn is multiplied on the right, so it is about the node's own z axis however the node
    // is tilted.
    node->SetLocalRotation(node->LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

void RotateConstantly::Reflect(tw::TypeBuilder<RotateConstantly>& type) {
    type.Field("_rotationSpeed", &RotateConstantly::_rotationSpeed);
}

}  // namespace BrassOwl::Animations

TW_REGISTER_COMPONENT(BrassOwl::Animations::RotateConstantly)

/*
 * Builds the Bullet box from the scaled Size and registers the component with its one added field.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace tw {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale, float margin) const {
    // Bullet takes half extents; abs lets a mirrored node, with negative scale, keep a valid box.
    const glm::vec3 half = glm::abs(Size * scale) * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) return nullptr;
    auto shape = std::make_unique<btBoxShape>(bt::ToBt(half));
    // A margin above the smallest half extent would turn Bullet's inner box negative.
    shape->setMargin(std::min({margin, half.x, half.y, half.z}));  // the box keeps its size
    return shape;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("Size", &BoxCollider::Size, FieldLimits::Positive());
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::BoxCollider)

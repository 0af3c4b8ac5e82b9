/*
 * Builds a Bullet capsule along the chosen axis from the scaled radius and height, and registers
 * the component's fields.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace tw {

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale, float margin) const {
    (void)margin;
    const int axis = std::clamp(Direction, 0, 2);
    const float along = std::abs(scale[axis]);
    // The cross-section must stay round, so the larger of the two sideways scales sets the radius.
    const float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
    const float r = Radius * across;
    // Bullet's height excludes the caps: Height 2 and Radius 0.5 at scale 1 give 1. A capsule
    // shorter than its caps becomes a sphere.
    const float h = std::max(Height * along - 2.0f * r, 0.0f);
    if (r <= 0.0f) return nullptr;
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
    return std::make_unique<btCapsuleShape>(r, h);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("Radius", &CapsuleCollider::Radius, FieldLimits::Positive())
        .Field("Height", &CapsuleCollider::Height, FieldLimits{0.0})
        .Field("Direction", &CapsuleCollider::Direction);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::CapsuleCollider)

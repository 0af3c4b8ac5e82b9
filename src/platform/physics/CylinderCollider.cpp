/*
 * Builds a Bullet cylinder from radius, height and axis, choosing the Bullet class by axis, and
 * registers the component's fields.
 */
#include "platform/physics/CylinderCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace tw {

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(const glm::vec3& scale, float margin) const {
    const int axis = std::clamp(Direction, 0, 2);
    glm::vec3 half(Radius);
    // Radius 0.5, Height 2 and Direction 0 give half extents (1, 0.5, 0.5).
    half[axis] = Height * 0.5f;
    // A mirroring scale is negative; Bullet needs positive extents.
    half = glm::abs(half * scale);
    if (half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) return nullptr;
    std::unique_ptr<btCylinderShape> shape;
    if (axis == 0)
        shape = std::make_unique<btCylinderShapeX>(bt::ToBt(half));
    else if (axis == 2)
        shape = std::make_unique<btCylinderShapeZ>(bt::ToBt(half));
    else
        shape = std::make_unique<btCylinderShape>(bt::ToBt(half));
    // Bullet takes a cylinder's margin from inside the half extents, so it may not exceed the
    // smallest.
    shape->setMargin(std::min({margin, half.x, half.y, half.z}));
    return shape;
}

void CylinderCollider::Reflect(TypeBuilder<CylinderCollider>& type) {
    type.Base<Collider>()
        .Field("Radius", &CylinderCollider::Radius, FieldLimits::Positive())
        .Field("Height", &CylinderCollider::Height, FieldLimits::Positive())
        .Field("Direction", &CylinderCollider::Direction);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::CylinderCollider)

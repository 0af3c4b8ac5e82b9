/*
 * Builds the Bullet sphere for a collider and registers the type with Radius as an authored field.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace tw {

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale, float margin) const {
    (void)margin;  // a sphere's margin is its radius: exact at any size
    // Absolute values keep a mirrored node valid: Radius 0.5 at scale (-2, 1, 1) gives r = 1.
    const float r = Radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (r <= 0.0f) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("Radius", &SphereCollider::Radius, FieldLimits::Positive());
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::SphereCollider)

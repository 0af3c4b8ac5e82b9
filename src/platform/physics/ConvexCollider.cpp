/*
 * Turns the authored points into a Bullet hull shape scaled to the node, and registers the
 * component with its reflected field.
 */
#include "platform/physics/ConvexCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace tw {

std::unique_ptr<btCollisionShape> ConvexCollider::CreateShape(const glm::vec3& scale, float margin) const {
    // Fewer than four points cannot enclose a volume.
    if (Points.size() < 4) return nullptr;
    auto shape = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : Points)
        shape->addPoint(bt::ToBt(p * scale), false);
    // Each point was added with its bounds update off; this computes them once.
    shape->recalcLocalAabb();
    shape->setMargin(margin);
    return shape;
}

void ConvexCollider::Reflect(TypeBuilder<ConvexCollider>& type) {
    type.Base<Collider>().Field("Points", &ConvexCollider::Points);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::ConvexCollider)

#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace tw {

// The convex hull of Points (metres, in the node's space); for bodies that need a shape of their own.
class ConvexCollider : public Collider {
public:
    std::vector<glm::vec3> Points;

    static void Reflect(TypeBuilder<ConvexCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, float margin) const override;
};

}  // namespace tw

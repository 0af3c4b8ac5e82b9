#pragma once
#include "platform/physics/Collider.h"

namespace tw {

// A cylinder of Radius and Height (metres) along Direction (0 x, 1 y, 2 z).
class CylinderCollider : public Collider {
public:
    float Radius = 0.5f;
    float Height = 1.0f;
    int Direction = 1;

    static void Reflect(TypeBuilder<CylinderCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, float margin) const override;
};

}  // namespace tw

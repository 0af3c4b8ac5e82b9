#pragma once
#include "platform/physics/Collider.h"

namespace tw {

// A capsule: Height (metres, end to end, caps included) along Direction (0 x, 1 y, 2 z), of Radius.
class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f;
    float Height = 2.0f;
    int Direction = 1;

    static void Reflect(TypeBuilder<CapsuleCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, float margin) const override;
};

}  // namespace tw

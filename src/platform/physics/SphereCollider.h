#pragma once
#include "platform/physics/Collider.h"

namespace tw {

// A sphere of Radius (metres) centred on Center; scaled by the largest axis of the node's scale.
class SphereCollider : public Collider {
public:
    float Radius = 0.5f;

    static void Reflect(TypeBuilder<SphereCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, float margin) const override;
};

}  // namespace tw

#pragma once
#include "platform/physics/Collider.h"

namespace tw {

// A box of Size (metres, along the node's axes) centred on Center.
class BoxCollider : public Collider {
public:
    glm::vec3 Size{1.0f, 1.0f, 1.0f};

    static void Reflect(TypeBuilder<BoxCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, float margin) const override;
};

}  // namespace tw

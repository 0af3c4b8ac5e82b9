#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace tw {

// A static triangle mesh: Vertices (metres, in the node's space) and Triangles (three vertex indices
// each). It never belongs to a dynamic body; under a kinematic body it follows its node like a static
// collider that moves (it pushes without the mover's velocity: give movers a convex or primitive shape).
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    std::vector<glm::vec3> Vertices;
    std::vector<int> Triangles;

    static void Reflect(TypeBuilder<MeshCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, float margin) const override;
    bool StaticOnly() const override { return true; }

private:
    // Bullet reads the triangles in place: the scaled copy and its index view live with the collider.
    mutable std::vector<float> scaled_;
    mutable std::vector<int> indices_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> view_;
};

}  // namespace tw

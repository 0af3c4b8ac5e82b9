/*
 * Checks the authored triangles, then copies scaled vertices and indices into the collider and
 * builds a Bullet triangle mesh shape that reads those copies through an index view.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

namespace tw {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale, float margin) const {
    if (Triangles.size() < 3 || Triangles.size() % 3 != 0) return nullptr;
    // Bullet follows indices unchecked, so one out of range refuses the whole mesh.
    for (int i : Triangles)
        if (i < 0 || static_cast<size_t>(i) >= Vertices.size()) return nullptr;
    scaled_.clear();
    for (const glm::vec3& v : Vertices) {
        scaled_.push_back(v.x * scale.x);
        scaled_.push_back(v.y * scale.y);
        scaled_.push_back(v.z * scale.z);
    }
    indices_ = Triangles;
    // The view keeps raw pointers into both vectors: neither may be resized while a shape uses it.
    view_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), indices_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(Vertices.size()), scaled_.data(), static_cast<int>(3 * sizeof(float)));
    // The flag turns on quantized bounds in the tree.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(view_.get(), true);
    shape->setMargin(margin);
    return shape;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Base<Collider>()
        .Field("Vertices", &MeshCollider::Vertices)
        .Field("Triangles", &MeshCollider::Triangles);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::MeshCollider)

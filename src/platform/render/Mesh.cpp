/*
 * Keeps triangle data with its bounding box, and lets MeshBuilder collect flat triangles and hand
 * them over as a Mesh.
 */
#include "platform/render/Mesh.h"

#include "platform/render/GpuGarbage.h"

namespace tw {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    if (!vertices_.empty()) {
        // Starting from the first vertex keeps the origin out of the box when the mesh lies away
        // from it.
        min_ = max_ = vertices_.front().position;
        for (const auto& v : vertices_) {
            min_ = glm::min(min_, v.position);
            max_ = glm::max(max_, v.position);
        }
    }
}

Mesh::~Mesh() {
    // A mesh without a GPU copy has vao 0 and nothing to give back.
    if (gpu_.vao) GpuGarbage::Mesh(gpu_.context, gpu_.vao, gpu_.vbo, gpu_.ebo);
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate: nothing to see
    n /= len;
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, n, {0, 0}});
    vertices.push_back({b, n, {1, 0}});
    vertices.push_back({c, n, {0, 1}});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    // The halves meet along a-c and have their own normals, so four points out of plane show a
    // crease.
    Triangle(a, b, c);
    Triangle(a, c, d);
}

// Moves both arrays out, so the builder has to be filled again before another Build.
std::unique_ptr<Mesh> MeshBuilder::Build() {
    return std::make_unique<Mesh>(std::move(vertices), std::move(indices));
}

}  // namespace tw

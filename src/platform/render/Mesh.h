#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles in model space (metres), counter-clockwise seen from outside. The primitives are flat-shaded:
// every triangle has its own three vertices carrying the face normal, which gives the game its faceted
// look without any work in the shader. The GPU copy is made by the renderer on first draw.
class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    size_t TriangleCount() const { return indices_.size() / 3; }
    const glm::vec3& BoundsMin() const { return min_; }
    const glm::vec3& BoundsMax() const { return max_; }

    // The renderer's GPU copy (vertex array, buffers) and the context it belongs to; owned by the renderer.
    struct Gpu {
        uint32_t vao = 0, vbo = 0, ebo = 0;
        uint64_t context = 0;
    };
    Gpu& GpuHandle() const { return gpu_; }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    glm::vec3 min_{0.0f}, max_{0.0f};
    mutable Gpu gpu_;
};

// Builds flat-shaded meshes triangle by triangle.
class MeshBuilder {
public:
    // Counter-clockwise seen from the side the face looks at; the normal is that of the triangle.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // a, b, c, d counter-clockwise.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    std::unique_ptr<Mesh> Build();
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace tw

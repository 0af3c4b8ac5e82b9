#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

class Texture;

// What the UI shader draws per vertex. `local` is the point in the element's rectangle measured from its
// centre (canvas units), which the signed-distance shapes are evaluated at; `shape` is (kind, half width,
// half height, parameter) and `extra` holds more parameters and the fill.
struct UiVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec2 local;
    glm::u8vec4 color;
    glm::vec4 shape;
    glm::vec4 extra;
};

// Shape kinds understood by the UI shader.
enum class UiShapeKind : int {
    Solid = 0,
    Text = 1,
    Circle = 2,
    RoundedRect = 3,
    Ring = 4,
    Star = 5,
    Icon = 6
};

// Quads of one frame's UI, in drawing order, in runs that share a texture. Kept between frames, so a
// steady UI allocates nothing.
class UiMesh {
public:
    struct Batch {
        const Texture* texture;  // null: none (shapes and text)
        uint32_t firstQuad, quadCount;
        bool depthTest;
    };
    void Clear() {
        vertices.clear();
        batches.clear();
    }
    // Corners a, b, c, d counter-clockwise (bottom left first), with their uv and local points.
    void Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec2 locals[4],
              const glm::u8vec4& color, const glm::vec4& shape, const glm::vec4& extra,
              const Texture* texture);
    // The same with a colour per corner.
    void Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec2 locals[4],
              const glm::u8vec4 colors[4], const glm::vec4& shape, const glm::vec4& extra,
              const Texture* texture);
    size_t QuadCount() const { return vertices.size() / 4; }

    std::vector<UiVertex> vertices;
    std::vector<Batch> batches;
    bool depthTest = false;  // for quads added from now on
};

}  // namespace tw

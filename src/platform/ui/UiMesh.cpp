/*
 * Appends quads to a vertex list and groups neighbours that share a texture and depth test into
 * batches, keeping the drawing order while state changes stay few.
 */
#include "platform/ui/UiMesh.h"

namespace tw {

void UiMesh::Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec2 locals[4],
                  const glm::u8vec4& color, const glm::vec4& shape, const glm::vec4& extra,
                  const Texture* texture) {
    const glm::u8vec4 colors[4] = {color, color, color, color};
    Quad(corners, uvs, locals, colors, shape, extra, texture);
}

void UiMesh::Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec2 locals[4],
                  const glm::u8vec4 colors[4], const glm::vec4& shape, const glm::vec4& extra,
                  const Texture* texture) {
    // Taken before the four vertices go in, so it is the new quad's own index: with 8 vertices
    // stored it is 2.
    const auto quad = static_cast<uint32_t>(QuadCount());
    // Only the last batch can grow. Textures A, B, A give three batches, since joining the outer
    // two would change what covers what.
    if (batches.empty() || batches.back().texture != texture || batches.back().depthTest != depthTest)
        batches.push_back({texture, quad, 0, depthTest});
    ++batches.back().quadCount;
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i], uvs[i], locals[i], colors[i], shape, extra});
}

}  // namespace tw

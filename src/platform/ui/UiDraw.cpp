/*
 * Turns a local rectangle into one world-space quad and packs float colours into bytes.
 */
#include "platform/ui/UiDraw.h"

#include <algorithm>

#include "platform/ui/UiMesh.h"

namespace tw {

glm::u8vec4 UiDraw::ToBytes(const glm::vec4& c) {
    // Adding 0.5 makes the truncating casts round to nearest, so 0.5 becomes 128. Clamping first
    // keeps 1.0 at 255.5, which still fits a byte.
    const glm::vec4 k = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<uint8_t>(k.r), static_cast<uint8_t>(k.g), static_cast<uint8_t>(k.b),
            static_cast<uint8_t>(k.a)};
}

void UiDraw::Rect(UiMesh& mesh, const glm::mat4& toWorld, const UiRect& r, const glm::vec4& uv,
                  const glm::vec4& color, const glm::vec4& shape, const glm::vec4& extra,
                  const Texture* texture) {
    // Only zero sizes are dropped; a negative width or height still draws.
    if (color.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    const glm::vec2 lo = r.Min(), hi = r.Max(), c = r.Center();
    const glm::vec3 corners[4] = {
        glm::vec3(toWorld * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(toWorld * glm::vec4(hi.x, lo.y, 0, 1)),
        glm::vec3(toWorld * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(toWorld * glm::vec4(lo.x, hi.y, 0, 1))};
    // Flips v: a rectangle with y 0.25 and height 0.5 runs from 0.75 at its bottom edge to 0.25 at
    // its top.
    const float u0 = uv.x, u1 = uv.x + uv.z, t0 = 1.0f - uv.y, t1 = 1.0f - (uv.y + uv.w);
    const glm::vec2 uvs[4] = {{u0, t0}, {u1, t0}, {u1, t1}, {u0, t1}};
    // Corner offsets from the centre, in local units: a 100 x 40 rectangle gives ±50 and ±20.
    const glm::vec2 locals[4] = {lo - c, glm::vec2(hi.x, lo.y) - c, hi - c, glm::vec2(lo.x, hi.y) - c};
    mesh.Quad(corners, uvs, locals, ToBytes(color), shape, extra, texture);
}

}  // namespace tw

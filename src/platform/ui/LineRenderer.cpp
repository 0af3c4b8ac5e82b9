/*
 * Builds a camera-facing ribbon from a list of points, one quad per segment. Enabled renderers
 * keep themselves in one shared list, which Live() exposes. Populate works for one camera at a
 * time: it brings the points to world space, finds a sideways offset at each and passes the quads
 * to the mesh. It caches nothing, so changed points or widths show at the next call.
 */
#include "platform/ui/LineRenderer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiMesh.h"

namespace tw {

namespace {
// A function-local static is built on first use, so the list exists however early a renderer is
// enabled.
std::vector<LineRenderer*>& LiveList() {
    static std::vector<LineRenderer*> live;
    return live;
}
}  // namespace

// This is the list itself, not a copy: enabling or disabling a renderer during a walk over it
// invalidates the iterators.
const std::vector<LineRenderer*>& LineRenderer::Live() {
    return LiveList();
}
void LineRenderer::OnEnable() {
    LiveList().push_back(this);
}
void LineRenderer::OnDisable() {
    std::erase(LiveList(), this);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < PositionCount()) Positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? Positions[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

void LineRenderer::Populate(UiMesh& mesh, const Camera& camera) const {
    const size_t n = Positions.size();
    // Also keeps n - 1 from wrapping around and the modulo in point() from dividing by zero.
    if (n < 2) return;
    const glm::mat4 toWorld = UseWorldSpace ? glm::mat4(1.0f) : GetNode()->LocalToWorld();
    const glm::vec3 eye = camera.GetNode()->Position();
    const glm::vec3 viewDir = camera.GetNode()->Forward();
    const size_t segments = Loop ? n : n - 1;
    auto point = [&](size_t i) { return glm::vec3(toWorld * glm::vec4(Positions[i % n], 1.0f)); };
    // Half-width offsets at each point: across the line as the camera sees it, averaged at the joints.
    auto side = [&](size_t i) {
        const glm::vec3 p = point(i);
        glm::vec3 dir(0.0f);
        // The tiny offset keeps two coincident points from normalizing a zero vector into NaN.
        if (Loop || i > 0) dir += glm::normalize(p - point((i + n - 1) % n) + glm::vec3(1e-12f));
        if (Loop || i + 1 < n) dir += glm::normalize(point(i + 1) - p + glm::vec3(1e-12f));
        const glm::vec3 toEye = camera.Orthographic ? -viewDir : glm::normalize(eye - p);
        glm::vec3 s = glm::cross(dir, toEye);
        const float len = glm::length(s);
        // The cross product vanishes where the line runs straight towards the eye, leaving no
        // sideways direction to normalize.
        return len > 1e-9f ? s / len : glm::vec3(0, 1, 0);
    };
    const glm::vec4 shape(static_cast<float>(UiShapeKind::Solid), 0, 0, 0);
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec2 locals[4] = {};
    for (size_t s = 0; s < segments; ++s) {
        const float t0 = static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        // Blending goes by point index, not by distance: three points with widths 0.2 to 0.1 get
        // half-widths 0.1, 0.075 and 0.05.
        const float w0 = 0.5f * (StartWidth + (EndWidth - StartWidth) * t0);
        const float w1 = 0.5f * (StartWidth + (EndWidth - StartWidth) * t1);
        const glm::vec3 a = point(s), b = point(s + 1);
        // Adjacent segments compute the same offset at their common point, so their quads meet
        // edge to edge.
        const glm::vec3 sa = side(s) * w0, sb = side((s + 1) % n) * w1;
        const glm::vec3 corners[4] = {a - sa, b - sb, b + sb, a + sa};
        const glm::u8vec4 c0 = UiDraw::ToBytes(glm::mix(StartColor, EndColor, t0));
        const glm::u8vec4 c1 = UiDraw::ToBytes(glm::mix(StartColor, EndColor, t1));
        const glm::u8vec4 colors[4] = {c0, c1, c1, c0};
        mesh.Quad(corners, uvs, locals, colors, shape, glm::vec4(0.0f), nullptr);
    }
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& type) {
    type.Field("Positions", &LineRenderer::Positions)
        .Field("StartWidth", &LineRenderer::StartWidth)
        .Field("EndWidth", &LineRenderer::EndWidth)
        .Field("StartColor", &LineRenderer::StartColor)
        .Field("EndColor", &LineRenderer::EndColor)
        .Field("UseWorldSpace", &LineRenderer::UseWorldSpace)
        .Field("Loop", &LineRenderer::Loop);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::LineRenderer)

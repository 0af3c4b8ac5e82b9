/*
 * Turns a camera's settings and its node's pose into matrices, pixel rectangles and picking rays,
 * and keeps the list of enabled cameras. The conversions between world and screen all go through
 * PixelRect and the view and projection matrices, which are recomputed on each call from the
 * current screen size. OnEnable and OnDisable maintain the shared list that AllCameras filters by
 * world and sorts.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/os/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace tw {

double Camera::Aspect() const {
    const double w = static_cast<double>(Screen::Width()) * static_cast<double>(ViewportRect.z);
    const double h = static_cast<double>(Screen::Height()) * static_cast<double>(ViewportRect.w);
    // A screen or viewport of zero height gives 1 instead of dividing by zero. On a 1920x1080
    // screen a half-width viewport gives 960 / 1080, about 0.89.
    return h > 0.0 ? w / h : 1.0;
}

// Rounds the edges, not the sizes, so viewports that share an edge leave no gap or overlap: on a
// 1921-pixel screen two halves become 0 to 961 and 961 to 1921.
glm::ivec4 Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const int x0 = static_cast<int>(std::clamp(ViewportRect.x, 0.0f, 1.0f) * w + 0.5f);
    const int y0 = static_cast<int>(std::clamp(ViewportRect.y, 0.0f, 1.0f) * h + 0.5f);
    const int x1 = static_cast<int>(std::clamp(ViewportRect.x + ViewportRect.z, 0.0f, 1.0f) * w + 0.5f);
    const int y1 = static_cast<int>(std::clamp(ViewportRect.y + ViewportRect.w, 0.0f, 1.0f) * h + 0.5f);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::mat4 Camera::ViewMatrix() const {
    const Node* n = GetNode();
    if (!n) return glm::mat4(1.0f);
    // Built from position and rotation alone, which is what leaves the node's scale out.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), n->Position()) * glm::mat4_cast(n->Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = static_cast<float>(Aspect());
    // The near plane stays above zero and the far plane beyond it, since equal planes would make
    // the projection divide by zero.
    const float nearClip = std::max(NearClip, 1e-5f);
    const float farClip = std::max(FarClip, nearClip * 1.001f);
    if (Orthographic) {
        const float h = OrthographicSize, w = OrthographicSize * aspect;
        // LH matches the +z forward axis, and NO gives clip depth from -1 to 1, which
        // ScreenPointToRay relies on.
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(FieldOfView, 0.01f, 179.0f)), aspect, nearClip,
                                 farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const glm::ivec4 r = PixelRect();
    // In perspective w is the distance along the view axis and reaches zero level with the camera;
    // the floor avoids that division. Points behind the camera still give an x and y, so check for
    // a negative z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    return {static_cast<float>(r.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(r.z),
            static_cast<float>(r.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(r.w), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray ray = ScreenPointToRay({screen.x, screen.y});
    const Node* n = GetNode();
    const glm::vec3 forward = n ? n->Forward() : glm::vec3(0, 0, 1);
    const float along = glm::dot(ray.direction, forward);
    // z is the distance along the view axis, not along the ray.
    return ray.origin + ray.direction * (along > 1e-9f ? screen.z / along : screen.z);
}

// Unprojects the pixel at clip depths -1 and 1, so the ray starts on the near plane, not at the
// camera, and points towards the far plane. An empty viewport uses its centre.
Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::ivec4 r = PixelRect();
    const float nx =
        r.z > 0 ? (screen.x - static_cast<float>(r.x)) / static_cast<float>(r.z) * 2.0f - 1.0f : 0.0f;
    const float ny =
        r.w > 0 ? (screen.y - static_cast<float>(r.y)) / static_cast<float>(r.w) * 2.0f - 1.0f : 0.0f;
    const glm::mat4 inv = glm::inverse(ViewProjectionMatrix());
    glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    const glm::vec3 p0 = glm::vec3(a) / a.w, p1 = glm::vec3(b) / b.w;
    return {p0, glm::normalize(p1 - p0)};
}

namespace {
// Live cameras in the order they were enabled; kept here so that finding them costs nothing per frame.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> live;
    return live;
}
}  // namespace

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}
void Camera::OnDisable() {
    // The list holds raw pointers, so a camera must leave it before it is destroyed. Enabling it
    // again puts it last.
    std::erase(LiveCameras(), this);
}

void Camera::AllCameras(const World& world, std::vector<Camera*>& out) {
    out.clear();
    // The list covers every world, hence the filter.
    for (Camera* c : LiveCameras())
        if (c->GetWorld() == &world) out.push_back(c);
    // Insertion sort: stable, few cameras, and no temporary buffer (std::stable_sort allocates).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->Depth < out[j - 1]->Depth; --j)
            std::swap(out[j], out[j - 1]);
}

// These fields carry no limits, so extreme values are dealt with where they are used, as in
// ProjectionMatrix.
void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("Orthographic", &Camera::Orthographic)
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("NearClip", &Camera::NearClip)
        .Field("FarClip", &Camera::FarClip)
        .Field("Depth", &Camera::Depth)
        .Field("Clear", &Camera::Clear)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("ViewportRect", &Camera::ViewportRect)
        .Field("CullingMask", &Camera::CullingMask);
}

}  // namespace tw

// Runs during static initialisation: it builds the TypeInfo through Reflect and adds it under the
// name "Camera".
TW_REGISTER_COMPONENT(tw::Camera)

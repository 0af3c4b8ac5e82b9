#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  // unit length
};

// A camera on a node: like a game engine camera it looks along the node's
// forward (+z) with +y up and +x to the right of the picture. Perspective (vertical field of view in
// degrees) or orthographic (half the view's height in metres). The viewport rectangle is normalised (0..1)
// screen space from the bottom left. Cameras draw in increasing Depth; each clears its viewport first as
// Clear says (a solid colour, depth only so it draws over the cameras before it, or nothing).
// Screen points are pixels of tw::Screen from the bottom left; their z is metres in front of the camera.
class Camera : public Component {
public:
    enum class ClearMode { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

    bool Orthographic = false;
    float FieldOfView = 60.0f;
    float OrthographicSize = 5.0f;
    float NearClip = 0.01f;
    float FarClip = 100.0f;
    // Cameras draw in increasing depth.
    float Depth = 0.0f;
    ClearMode Clear = ClearMode::SolidColor;
    // The colour of the screen where nothing is drawn; its alpha is ignored (screenshots are transparent
    // there).
    glm::vec4 BackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 ViewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
    // Layers drawn: bit n for layer n.
    uint32_t CullingMask = 0xFFFFFFFFu;

    // Width over height of what this camera draws on the current screen.
    double Aspect() const;
    // The viewport in pixels of the current screen: x, y (from the bottom left), width, height.
    glm::ivec4 PixelRect() const;

    // World to camera space (x right, y up, z forward; scale of the node ignored).
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space for the current aspect.
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // Every enabled camera of the world on an active node, in drawing order (Depth, then the order they
    // were enabled in).
    static void AllCameras(const World& world, std::vector<Camera*>& out);

    static void Reflect(TypeBuilder<Camera>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

inline std::span<const EnumName<Camera::ClearMode>> EnumNamesOf(Camera::ClearMode) {
    static constexpr EnumName<Camera::ClearMode> names[] = {{Camera::ClearMode::SolidColor, "SolidColor"},
                                                            {Camera::ClearMode::DepthOnly, "DepthOnly"},
                                                            {Camera::ClearMode::Nothing, "Nothing"}};
    return names;
}

}  // namespace tw

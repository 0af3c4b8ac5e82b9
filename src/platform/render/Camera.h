#pragma once
#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

// A camera on a node: like a game engine camera it looks along the node's
// forward (+z) with +y up. Perspective (vertical field of view in degrees) or orthographic (half the
// view's height in metres). The viewport rectangle is normalised (0..1) screen space.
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
    glm::vec4 BackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 ViewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height

    // Width over height of what this camera draws on the current screen.
    double Aspect() const;

    static void Reflect(TypeBuilder<Camera>& type);
};

}  // namespace tw

#pragma once
#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

class Canvas;
class RectTransform;
class UiMesh;

// Anything a canvas draws. Alpha multiplies the element's own colour (fades set it); Tint is the colour a
// button's press transition multiplies in, kept apart so that game code may set the colour freely.
class CanvasRenderer : public Component {
public:
    float Alpha = 1.0f;
    glm::vec4 Tint{1.0f};

    float GetAlpha() const { return Alpha; }
    void SetAlpha(float alpha) { Alpha = alpha; }

    // Adds this element's quads. `toWorld` is the node's matrix, `color` the multiplier of the element's
    // colour from the canvas groups above it, its alpha and tint.
    virtual void Populate(UiMesh& /*mesh*/, const glm::mat4& /*toWorld*/, const glm::vec4& /*color*/,
                          const Canvas& /*canvas*/) {}
    // Whether touches at this point of the rectangle (local space) land on it.
    virtual bool HitTest(const glm::vec2& localPoint) const;
    // Whether it takes touches at all.
    virtual bool IsRaycastTarget() const { return false; }

    // The rectangle of the node (added if missing).
    RectTransform& Rect();

    static void Reflect(TypeBuilder<CanvasRenderer>& type);
};

}  // namespace tw

#pragma once
#include <glm/glm.hpp>

#include "platform/ui/CanvasRenderer.h"

namespace tw {

// A UI element with a colour that may take touches (RaycastTarget): the base of images and text.
class Graphic : public CanvasRenderer {
public:
    glm::vec4 Color{1.0f};
    bool RaycastTarget = true;

    bool IsRaycastTarget() const override { return RaycastTarget; }

    static void Reflect(TypeBuilder<Graphic>& type);
};

}  // namespace tw

#pragma once
#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class RectTransform;
}
class Scroller;

// Slides a UI strip with the carousel's needle: CellSize canvas units per level along Axis (x and y), half
// a cell in at level 0.
class ScrollerTargetRect : public tw::Component {
public:
    ScrollerTargetRect();

    tw::Ref<::Scroller> Scroller;       // authored
    glm::vec3 Axis{-1.0f, 0.0f, 0.0f};  // authored: x and y used
    float CellSize = 100.0f;            // authored, canvas units per level
    float SpeedOffset = 1.0f;           // authored: multiplies the slide

    glm::vec3 _initialPos{0.0f};
    float worldNeedle = 0.0f;
    int _levelCount = 0;

    static void Reflect(tw::TypeBuilder<ScrollerTargetRect>& type);

protected:
    void OnEnable() override;
    void Update() override;

private:
    tw::Ref<tw::RectTransform> _rect;
};

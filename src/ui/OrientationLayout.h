#pragma once
#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class RectTransform;
}

// A second placement of a UI element for landscape screens (wider than tall). The authored rectangle is
// the portrait one; the element switches whenever the screen's shape does (a window resized, a
// handheld turned).
class OrientationLayout : public tw::Component {
public:
    OrientationLayout();

    glm::vec2 LandscapeAnchorMin{0.5f};
    glm::vec2 LandscapeAnchorMax{0.5f};
    glm::vec2 LandscapePivot{0.5f};
    glm::vec2 LandscapePosition{0.0f};
    glm::vec2 LandscapeSize{100.0f};
    float LandscapeScale = 1.0f;  // a tall panel shrinks to fit a short screen

    bool InLandscape() const { return _landscape; }

    static void Reflect(tw::TypeBuilder<OrientationLayout>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    struct Placement {
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec3 scale;
    };
    void Apply(const Placement& p);

    Placement _portrait{};
    bool _landscape = false;
};

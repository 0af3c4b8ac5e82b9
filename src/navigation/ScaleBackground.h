#pragma once
#include <glm/glm.hpp>

#include "navigation/ChangeFocus.h"

namespace tw {
class RectTransform;
}

// Grows its rect from the scale it was authored with to FocusedScale (x, y) while a level is focused, and
// shrinks it back when the focus goes.
class ScaleBackground : public ChangeFocus {
public:
    glm::vec2 FocusedScale{1.0f};  // authored

    void CoreUpdate() override;
    void Zoom(bool inOrOut) override;

    static void Reflect(tw::TypeBuilder<ScaleBackground>& type);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    tw::Ref<tw::RectTransform> _rect;
    // The scale captured when enabled: the background grows from it and returns to it.
    glm::vec2 _initialScale{1.0f};
    glm::vec2 _scale{1.0f};
    glm::vec2 _targetScale{1.0f};
};

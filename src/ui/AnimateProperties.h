#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/LiveCoreObject.h"

namespace tw {
class CanvasRenderer;
class RectTransform;
}  // namespace tw

// Maps drive values that an animation clip keys (A_...) onto a UI element's position, size, scale,
// rotation and opacity, so one clip can move elements of different sizes by their own ranges.
class AnimateProperties : public LiveCoreObject {
public:
    bool AnimatePos = false, AnimateSize = false, AnimateScale = false, AnimateRotation = false,
         AnimateOpacity = false;
    float MaxXOffset = 0.0f, MaxYOffset = 0.0f;  // canvas units at drive 1
    glm::vec2 MinSize{0.0f}, MaxSize{100.0f};
    float MinScale = 0.0f, MaxScale = 1.0f;
    float MaxAngle = 0.0f;  // degrees about the forward axis at drive 1
    float MaxOpacity = 1.0f;
    // Drive values, 0..1 as a rule, keyed by an animation.
    float A_XOffset = 0.0f, A_YOffset = 0.0f, A_Size = 0.0f, A_Scale = 1.0f, A_Rotate = 0.0f,
          A_Opacity = 1.0f;

    void Init() override;
    void CoreUpdate() override;

    static void Reflect(tw::TypeBuilder<AnimateProperties>& type);

private:
    tw::Ref<tw::RectTransform> _rect;
    tw::Ref<tw::CanvasRenderer> _renderer;
    glm::vec2 _initialPos{0.0f};
    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

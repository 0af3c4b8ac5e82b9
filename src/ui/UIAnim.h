#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// An authored preset for RectAnimator: the scale multiplier over the preset's duration.
class UIAnim : public tw::Component {
public:
    tw::AnimationCurve Ease = tw::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float Duration = 0.1f;  // seconds

    static void Reflect(tw::TypeBuilder<UIAnim>& type);
};

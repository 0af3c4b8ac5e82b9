#pragma once
#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"
#include "platform/time/Routine.h"

namespace tw {
class RectTransform;
}
class UIAnim;

// Plays UIAnim presets on its rect's scale: the scale at Init times the preset's ease, back to that
// scale at the end.
class RectAnimator : public LiveCoreObject {
public:
    void Init() override;
    // A missing preset is logged and does nothing; `hideAfter` is accepted for bindings and unused.
    void DoAnim(const UIAnim* anim, bool hideAfter = false);

    float PercentageDone() const { return _percentageDone; }
    bool Animating() const { return _animating; }

    static void Reflect(tw::TypeBuilder<RectAnimator>& type);

private:
    tw::Routine Animate(tw::Ref<UIAnim> anim);

    tw::Ref<tw::RectTransform> _rect;
    glm::vec3 _initialScale{1.0f};
    float _percentageDone = 0.0f;
    bool _animating = false;
};

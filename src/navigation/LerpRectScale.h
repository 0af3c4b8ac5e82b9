#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class Scroller;

// Scales its rect by Ease(Needle) in x and y (z as it is), so a strip can grow or shrink along the row.
class LerpRectScale : public tw::Component {
public:
    LerpRectScale();

    tw::Ref<::Scroller> Scroller;                                      // authored
    tw::AnimationCurve Ease = tw::AnimationCurve::Linear(0, 1, 1, 1);  // authored

    static void Reflect(tw::TypeBuilder<LerpRectScale>& type);

protected:
    void Update() override;
};

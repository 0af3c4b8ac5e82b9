#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class RectTransform;
}
class Scroller;

// Moves a dot along the row of level markers, from FirstDot's anchored position to LastDot's, by
// Stairs(Needle) limited to 0..1.
class MoveAlongScroller : public tw::Component {
public:
    MoveAlongScroller();

    tw::Ref<::Scroller> Scroller;                                        // authored
    tw::Ref<tw::RectTransform> FirstDot;                                 // authored
    tw::Ref<tw::RectTransform> LastDot;                                  // authored
    tw::AnimationCurve Stairs = tw::AnimationCurve::Linear(0, 0, 1, 1);  // authored; MakeCurve can make it

    // An authoring aid: replaces Stairs with smooth steps of one gap, each centred half a gap before its
    // groove, and logs the keys.
    void MakeCurve();

    static void Reflect(tw::TypeBuilder<MoveAlongScroller>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    tw::Ref<tw::RectTransform> _rect;
};

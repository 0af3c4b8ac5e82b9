/*
 * Moves a UI rectangle with the carousel's needle, relative to the anchored position it had when
 * enabled. Update computes the whole offset anew from that stored position, so nothing accumulates
 * from frame to frame.
 */
#include "navigation/ScrollerTargetRect.h"

#include "navigation/Scroller.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

ScrollerTargetRect::ScrollerTargetRect() : tw::Component(tw::TickUpdate) {}

void ScrollerTargetRect::OnEnable() {
    _rect = &tw::RectTransform::Of(*GetNode());
    _initialPos = glm::vec3(_rect->AnchoredPosition, 0.0f);
    _levelCount = Scroller ? static_cast<int>(Scroller->Grooves.size()) : 0;
}

void ScrollerTargetRect::Update() {
    if (!Scroller || !_rect) return;
    // The grooves exist only once the carousel's Init has run, which may be after this was enabled.
    _levelCount = static_cast<int>(Scroller->Grooves.size());
    const float span = static_cast<float>(_levelCount > 0 ? _levelCount - 1 : 0);
    // With CellSize 100, five levels and the needle at 0.5 this is 50 + 100 * 2 = 250 units; the
    // default Axis turns that into a move to the left.
    worldNeedle = CellSize * 0.5f + CellSize * (Scroller->Needle * span);
    _rect->AnchoredPosition = glm::vec2(_initialPos) + glm::vec2(Axis) * worldNeedle * SpeedOffset;
}

void ScrollerTargetRect::Reflect(tw::TypeBuilder<ScrollerTargetRect>& type) {
    type.Field("Scroller", &ScrollerTargetRect::Scroller)
        .Field("Axis", &ScrollerTargetRect::Axis)
        .Field("CellSize", &ScrollerTargetRect::CellSize)
        .Field("SpeedOffset", &ScrollerTargetRect::SpeedOffset);
}

TW_REGISTER_COMPONENT(ScrollerTargetRect)

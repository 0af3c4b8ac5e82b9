/*
 * Blends a rect's anchored position between its resting place and the focused one, using the focus
 * value inherited from ChangeFocus.
 */
#include "navigation/MoveMenuOnFocus.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

void MoveMenuOnFocus::Awake() {
    ChangeFocus::Awake();
    _rect = &tw::RectTransform::Of(*GetNode());
}

void MoveMenuOnFocus::OnEnable() {
    ChangeFocus::OnEnable();
    if (!_rect) return;
    // Taken again on each enable, so the rect's position at that moment becomes the resting place.
    _initPos = _rect->AnchoredPosition;
    _currentPos = _initPos;
}

void MoveMenuOnFocus::CoreUpdate() {
    ChangeFocus::CoreUpdate();
    if (!_rect) return;
    // At 0.25 the rect has covered a quarter of the way.
    const float k = std::clamp(_focusValue, 0.0f, 1.0f);
    _rect->AnchoredPosition = _initPos + (FocusedPos - _initPos) * k;
}

void MoveMenuOnFocus::Reflect(tw::TypeBuilder<MoveMenuOnFocus>& type) {
    type.Base<ChangeFocus>().Field("FocusedPos", &MoveMenuOnFocus::FocusedPos);
}

TW_REGISTER_COMPONENT(MoveMenuOnFocus)

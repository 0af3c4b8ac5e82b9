/*
 * Offsets a rect from its starting position on each update, by a share read from the needle's
 * centredness.
 */
#include "navigation/PositionViaCentredness.h"

#include <algorithm>

#include "navigation/Scroller.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

PositionViaCentredness::PositionViaCentredness() : tw::Component(tw::TickUpdate) {}

void PositionViaCentredness::Awake() {
    _rect = &tw::RectTransform::Of(*GetNode());
    // Captured once, so the offset is added to a fixed base and does not pile up from frame to
    // frame.
    _initialPosition = _rect->AnchoredPosition;
}

void PositionViaCentredness::Update() {
    if (!Scroller || !_rect) return;
    // With Offset (0, 40) and an eased value of 0.5, the rect sits 20 units above its start.
    _rect->AnchoredPosition =
        _initialPosition + Offset * std::clamp(Ease(Scroller->AbsCentredness), 0.0f, 1.0f);
}

void PositionViaCentredness::Reflect(tw::TypeBuilder<PositionViaCentredness>& type) {
    type.Field("Scroller", &PositionViaCentredness::Scroller)
        .Field("Offset", &PositionViaCentredness::Offset)
        .Field("Ease", &PositionViaCentredness::Ease);
}

TW_REGISTER_COMPONENT(PositionViaCentredness)

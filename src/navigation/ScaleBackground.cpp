#include "navigation/ScaleBackground.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

void ScaleBackground::Awake() {
    ChangeFocus::Awake();
    _rect = &tw::RectTransform::Of(*GetNode());
}

void ScaleBackground::OnEnable() {
    ChangeFocus::OnEnable();
    _scale = glm::vec2(GetNode()->LocalScale());
    _initialScale = _scale;
    _targetScale = _initialScale;
}

void ScaleBackground::Zoom(bool inOrOut) {
    ChangeFocus::Zoom(inOrOut);
    _targetScale = inOrOut ? FocusedScale : _initialScale;
    _scale = glm::vec2(GetNode()->LocalScale());
}

void ScaleBackground::CoreUpdate() {
    ChangeFocus::CoreUpdate();
    // The focus value runs 1 -> 0 on the way out, so the way back is measured against the focused scale;
    // against _targetScale (the start scale then) the background would jump back in one frame.
    const float k = std::clamp(_focusValue, 0.0f, 1.0f);
    const glm::vec2 s = _initialScale + (FocusedScale - _initialScale) * k;
    // z keeps its value: a flat (0) z would make the node's matrix singular, and touches on it and on
    // everything below it would then find no point to hit.
    GetNode()->SetLocalScale({s.x, s.y, GetNode()->LocalScale().z});
}

void ScaleBackground::Reflect(tw::TypeBuilder<ScaleBackground>& type) {
    type.Base<ChangeFocus>().Field("FocusedScale", &ScaleBackground::FocusedScale);
}

TW_REGISTER_COMPONENT(ScaleBackground)

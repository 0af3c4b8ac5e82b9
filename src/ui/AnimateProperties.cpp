/*
 * Applies the drive values to the element every update, each group only when its switch is on.
 * Init records the starting position and rotation, and CoreUpdate offsets from those instead of
 * from the current values, so nothing accumulates from frame to frame. Size, scale and opacity are
 * absolute and replace whatever was set before.
 */
#include "ui/AnimateProperties.h"

#include "platform/scene/Node.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/RectTransform.h"

void AnimateProperties::Init() {
    LiveCoreObject::Init();
    tw::Node* node = GetNode();
    _rect = &tw::RectTransform::Of(*node);
    _initialPos = _rect->AnchoredPosition;
    _initialRotation = node->Rotation();
    tw::CanvasRenderer* renderer = node->GetComponent<tw::CanvasRenderer>();
    // The node's own renderer is preferred; one found among its children stands in when it has
    // none.
    _renderer = renderer ? renderer : node->GetComponentInChildren<tw::CanvasRenderer>(true);
}

void AnimateProperties::CoreUpdate() {
    tw::Node* node = GetNode();
    if (tw::RectTransform* rect = _rect.Get()) {
        // With MaxXOffset 40 and A_XOffset 0.5 the element sits 20 units from its starting x; a
        // negative drive moves it the other way.
        if (AnimatePos)
            rect->AnchoredPosition = _initialPos + glm::vec2(MaxXOffset * A_XOffset, MaxYOffset * A_YOffset);
        // The mix is not clamped: from 0 to 100, a drive of 0.25 gives 25 and 1.2 gives 120.
        if (AnimateSize) rect->SizeDelta = glm::mix(MinSize, MaxSize, A_Size);
    }
    if (AnimateScale) {
        const float s = MinScale + (MaxScale - MinScale) * A_Scale;
        node->SetLocalScale(glm::vec3(s));
    }
    // Multiplying on the right turns the element about its own forward axis, on top of its
    // starting rotation.
    if (AnimateRotation)
        node->SetRotation(_initialRotation *
                          glm::angleAxis(glm::radians(MaxAngle * A_Rotate), glm::vec3(0.0f, 0.0f, 1.0f)));
    if (AnimateOpacity)
        if (tw::CanvasRenderer* renderer = _renderer.Get()) renderer->SetAlpha(MaxOpacity * A_Opacity);
}

void AnimateProperties::Reflect(tw::TypeBuilder<AnimateProperties>& type) {
    type.Base<LiveCoreObject>()
        .Field("AnimatePos", &AnimateProperties::AnimatePos)
        .Field("AnimateSize", &AnimateProperties::AnimateSize)
        .Field("AnimateScale", &AnimateProperties::AnimateScale)
        .Field("AnimateRotation", &AnimateProperties::AnimateRotation)
        .Field("AnimateOpacity", &AnimateProperties::AnimateOpacity)
        .Field("MaxXOffset", &AnimateProperties::MaxXOffset)
        .Field("MaxYOffset", &AnimateProperties::MaxYOffset)
        .Field("MinSize", &AnimateProperties::MinSize)
        .Field("MaxSize", &AnimateProperties::MaxSize)
        .Field("MinScale", &AnimateProperties::MinScale)
        .Field("MaxScale", &AnimateProperties::MaxScale)
        .Field("MaxAngle", &AnimateProperties::MaxAngle)
        .Field("MaxOpacity", &AnimateProperties::MaxOpacity)
        .Field("A_XOffset", &AnimateProperties::A_XOffset)
        .Field("A_YOffset", &AnimateProperties::A_YOffset)
        .Field("A_Size", &AnimateProperties::A_Size)
        .Field("A_Scale", &AnimateProperties::A_Scale)
        .Field("A_Rotate", &AnimateProperties::A_Rotate)
        .Field("A_Opacity", &AnimateProperties::A_Opacity);
}

TW_REGISTER_COMPONENT(AnimateProperties)

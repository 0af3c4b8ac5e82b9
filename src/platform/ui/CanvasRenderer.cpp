/*
 * Gives canvas elements their rectangle and a default hit test against it, in local space.
 */
#include "platform/ui/CanvasRenderer.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace tw {

RectTransform& CanvasRenderer::Rect() {
    return RectTransform::Of(*GetNode());
}

bool CanvasRenderer::HitTest(const glm::vec2& localPoint) const {
    const RectTransform* rt = GetNode()->GetComponent<RectTransform>();
    // A node without a rectangle is not hit; unlike Rect(), this doesn't add one.
    return rt && rt->Rect().Contains(localPoint);
}

void CanvasRenderer::Reflect(TypeBuilder<CanvasRenderer>& type) {
    type.Field("Alpha", &CanvasRenderer::Alpha).Field("Tint", &CanvasRenderer::Tint);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::CanvasRenderer)

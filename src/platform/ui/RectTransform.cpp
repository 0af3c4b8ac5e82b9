/*
 * Resolves anchors, pivot and size into a rectangle around the node's origin, and moves the node
 * so that this origin is the pivot. Layout runs from parent to child, because each child is
 * measured against a rectangle that must already be final. The last parent rectangle is remembered
 * so that one element can be resized between passes.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/Node.h"

namespace tw {

void RectTransform::Apply(const UiRect& parent) {
    parentRect_ = parent;
    const glm::vec2 aMin = parent.Min() + AnchorMin * parent.Size();
    const glm::vec2 aMax = parent.Min() + AnchorMax * parent.Size();
    const glm::vec2 size = (aMax - aMin) + SizeDelta;
    // With a parent of {-400, -300, 800, 600}, anchors 0 to 1, SizeDelta -20 and a centred pivot,
    // the size is 780 x 580, the pivot lands at (0, 0) and rect_ is {-390, -290, 780, 580}.
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * Pivot + AnchoredPosition;
    rect_ = {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
    if (Node* n = GetNode()) {
        const glm::vec3& p = n->LocalPosition();
        // Written only on a change, so a pass that moves nothing leaves the node untouched.
        if (p.x != pivotAt.x || p.y != pivotAt.y) n->SetLocalPosition({pivotAt.x, pivotAt.y, p.z});
    }
}

void RectTransform::ApplyChildren() {
    if (Node* n = GetNode()) LayoutChildren(*n, rect_);
}

void RectTransform::LayoutChildren(Node& node, const UiRect& parentRect) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        if (RectTransform* rt = child.GetComponent<RectTransform>()) {
            rt->Apply(parentRect);
            LayoutChildren(child, rt->rect_);
        } else {
            LayoutChildren(child, parentRect);  // a plain node passes its parent's rectangle on
        }
    }
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    const Node* n = GetNode();
    const glm::vec2 lo = rect_.Min(), hi = rect_.Max();
    const glm::vec3 local[4] = {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}};
    for (int i = 0; i < 4; ++i)
        corners[i] = n ? n->TransformPoint(local[i]) : local[i];
}

// Relies on the parent rectangle from the last Apply. Anchors spanning 800 units and a wanted
// width of 300 give a SizeDelta of -500. Children keep their old layout until ApplyChildren or the
// next pass.
void RectTransform::SetSizeWithCurrentAnchors(const glm::vec2& size) {
    const glm::vec2 span = (AnchorMax - AnchorMin) * parentRect_.Size();
    SizeDelta = size - span;
    Apply(parentRect_);
}

RectTransform& RectTransform::Of(Node& node) {
    if (RectTransform* rt = node.GetComponent<RectTransform>()) return *rt;
    return *node.AddComponent<RectTransform>();
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("AnchorMin", &RectTransform::AnchorMin)
        .Field("AnchorMax", &RectTransform::AnchorMax)
        .Field("Pivot", &RectTransform::Pivot)
        .Field("AnchoredPosition", &RectTransform::AnchoredPosition)
        .Field("SizeDelta", &RectTransform::SizeDelta);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::RectTransform)

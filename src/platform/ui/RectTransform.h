#pragma once
#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

// A rectangle in its parent's rectangle, in canvas units (pixels of the reference resolution when the
// canvas scales with the screen). As in game engines' UI:
//   anchors   AnchorMin/AnchorMax: the points of the parent rectangle (0..1) the corners follow;
//   pivot     the point of this rectangle (0..1) that sits at AnchoredPosition from the anchors' reference
//             point, and that rotation and scale turn about;
//   size      the anchors' span plus SizeDelta (with both anchors on one point, SizeDelta is the size).
// The layout pass of the canvas (every frame, and on Apply) places the node: it owns the node's local x
// and y; rotation, scale and z stay the node's.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // left, bottom, in the node's local space
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    glm::vec2 Pivot{0.5f, 0.5f};
    glm::vec2 AnchoredPosition{0.0f, 0.0f};
    glm::vec2 SizeDelta{100.0f, 100.0f};

    // This rectangle in the node's local space, as of the last layout.
    const UiRect& Rect() const { return rect_; }
    glm::vec2 Size() const { return rect_.Size(); }
    // Places this rectangle in `parent` (the parent's Rect()) now: computes Rect() and the node's x, y.
    void Apply(const UiRect& parent);
    // Lays out this node's subtree below `rect` (this node already placed).
    void ApplyChildren();
    // World positions of the corners: bottom left, top left, top right, bottom right.
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // Sets SizeDelta so that the size is `size` with the current anchors.
    void SetSizeWithCurrentAnchors(const glm::vec2& size);

    // The rectangle of the node, added when the node has none (UI parts are always rectangles).
    static RectTransform& Of(Node& node);
    // Lays out every node below `node` whose parent rectangle is `parentRect`.
    static void LayoutChildren(Node& node, const UiRect& parentRect);

    static void Reflect(TypeBuilder<RectTransform>& type);

private:
    friend class Canvas;
    UiRect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    UiRect parentRect_{};
};

}  // namespace tw

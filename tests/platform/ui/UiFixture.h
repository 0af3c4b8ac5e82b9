/*
 * Sets up a scene with a canvas that can be hit by pointers, for tests to fill through AddRect()
 * and AddImage() under canvasNode. The helpers only set fields: the canvas must be laid out, by
 * Canvas::Layout() or a world frame, before ScreenBox() gives useful corners.
 */
#pragma once
#include <string>

#include "platform/os/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tw::test {

// A world with one overlay canvas, and helpers to hang rectangles in it.
struct UiFixture {
    // Each of these initialisers uses a member above it, so their order must stay.
    World world;
    Scene& scene = world.CreateScene("ui");
    Node* canvasNode = scene.CreateRoot("Canvas");
    Canvas* canvas = canvasNode->AddComponent<Canvas>();
    GraphicRaycaster* raycaster = canvasNode->AddComponent<GraphicRaycaster>();

    // The screen size is static, so the fixture built last decides it for everyone.
    explicit UiFixture(int width = 400, int height = 800) { Screen::Set(width, height, 160.0f); }

    RectTransform& AddRect(Node* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        Node* n = parent->CreateChild(name);
        auto* rt = n->AddComponent<RectTransform>();
        rt->AnchorMin = anchorMin;
        rt->AnchorMax = anchorMax;
        rt->Pivot = pivot;
        rt->AnchoredPosition = position;
        rt->SizeDelta = size;
        return *rt;
    }
    Image& AddImage(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                    glm::vec4 color = glm::vec4(1.0f)) {
        // With anchors and pivot all at zero, position is the bottom left corner measured from the
        // parent's: (100, 100) with size (200, 100) covers (100, 100)-(300, 200).
        RectTransform& rt = AddRect(parent, name, {0, 0}, {0, 0}, {0, 0}, position, size);
        auto* img = rt.GetNode()->AddComponent<Image>();
        img->Color = color;
        return *img;
    }
    // World-space corners of a laid-out rectangle: bottom left and top right.
    static std::pair<glm::vec2, glm::vec2> ScreenBox(const RectTransform& rt) {
        glm::vec3 c[4];
        rt.GetWorldCorners(c);
        // Two opposite corners, not a bounding box: for a rotated rectangle they need not be the
        // minimum and maximum.
        return {glm::vec2(c[0]), glm::vec2(c[2])};
    }
};

}  // namespace tw::test

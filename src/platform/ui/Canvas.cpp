/*
 * Sizes and places root canvases, then hands their rectangle to RectTransform to lay out the nodes
 * below. Enabled canvases join a shared list in the order they are enabled; LayoutAll and
 * RootCanvases filter that list by world and root status. Layout picks one of three placements: in
 * place in the world, over the screen in pixels, or across a camera's view. The scale factors it
 * stores hold until the next Layout.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/os/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasScaler.h"

namespace tw {

namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> live;
    return live;
}
}  // namespace

void Canvas::OnEnable() {
    Live().push_back(this);
}
void Canvas::OnDisable() {
    // Erasing keeps the order of the rest, which decides ties in SortingOrder; a canvas enabled
    // again goes to the end.
    std::erase(Live(), this);
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent())
        if (n->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent())
        if (Canvas* c = n->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::ActiveCamera() const {
    Camera* cam = WorldCamera.Get();
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

bool Canvas::DrawsAsOverlay() const {
    return RenderMode == Mode::ScreenSpaceOverlay ||
           (RenderMode == Mode::ScreenSpaceCamera && !ActiveCamera());
}

glm::mat4 Canvas::OverlayProjection() {
    return glm::ortho(0.0f, static_cast<float>(Screen::Width()), 0.0f, static_cast<float>(Screen::Height()),
                      -1000.0f, 1000.0f);
}

void Canvas::Layout() {
    Node* node = GetNode();
    if (!node) return;
    RectTransform& rt = RectTransform::Of(*node);
    const CanvasScaler* scaler = node->GetComponent<CanvasScaler>();
    if (RenderMode == Mode::WorldSpace) {
        scaleFactor_ = 1.0f;
        pixelsPerUnit_ = scaler ? scaler->DynamicPixelsPerUnit : 1.0f;
        // Its own rectangle, centred on the pivot: anchors mean nothing without a parent rectangle.
        rt.rect_ = {-rt.Pivot.x * rt.SizeDelta.x, -rt.Pivot.y * rt.SizeDelta.y, rt.SizeDelta.x,
                    rt.SizeDelta.y};
    } else {
        Camera* cam = DrawsAsOverlay() ? nullptr : ActiveCamera();
        const glm::ivec4 view = cam ? cam->PixelRect() : glm::ivec4(0, 0, Screen::Width(), Screen::Height());
        const float vw = static_cast<float>(view.z), vh = static_cast<float>(view.w);
        scaleFactor_ = scaler ? scaler->ComputeScale(vw, vh) : 1.0f;
        // Written as a negation so that NaN falls back to 1 as well as zero and negative scales;
        // the sizes below divide by it.
        if (!(scaleFactor_ > 0.0f)) scaleFactor_ = 1.0f;
        pixelsPerUnit_ = scaleFactor_;
        // A 1920 x 1080 view at scale 2 gives a canvas of 960 x 540 units.
        const glm::vec2 size(vw / scaleFactor_, vh / scaleFactor_);
        // Anchors, size and position are overwritten at every layout, so values set on a screen
        // canvas's own rectangle don't last.
        rt.AnchorMin = rt.AnchorMax = {0.0f, 0.0f};
        rt.SizeDelta = size;
        rt.AnchoredPosition = {0.0f, 0.0f};
        rt.rect_ = {-rt.Pivot.x * size.x, -rt.Pivot.y * size.y, size.x, size.y};
        if (!cam) {
            // Canvas space is screen pixels over the scale factor; the rectangle covers the screen.
            node->SetPosition({view.x + rt.Pivot.x * vw, view.y + rt.Pivot.y * vh, 0.0f});
            node->SetRotation(glm::quat(1, 0, 0, 0));
            node->SetLocalScale(glm::vec3(scaleFactor_));
        } else {
            // Fill the camera's view at the plane distance.
            const Node* cn = cam->GetNode();
            // Stays just beyond the near plane, since anything nearer would be clipped.
            const float d = std::max(PlaneDistance, cam->NearClip * 1.01f);
            // In perspective the view's height grows with distance: 60 degrees at d = 1 gives 2 *
            // tan(30 degrees), about 1.155. The orthographic height is the same at any distance.
            const float worldHeight = cam->Orthographic
                                          ? 2.0f * cam->OrthographicSize
                                          : 2.0f * d * std::tan(glm::radians(cam->FieldOfView) * 0.5f);
            const float unit = worldHeight / size.y;  // metres per canvas unit
            const glm::quat r = cn->Rotation();
            const glm::vec3 centre = cn->Position() + cn->Forward() * d;
            // The node sits at its pivot, not at the centre: pivot (0, 0) moves it half the size
            // left and down, (0.5, 0.5) not at all.
            const glm::vec2 pivotOffset = (rt.Pivot - glm::vec2(0.5f)) * size * unit;
            node->SetPosition(centre + r * glm::vec3(pivotOffset, 0.0f));
            node->SetRotation(r);
            node->SetLocalScale(glm::vec3(unit));
        }
    }
    RectTransform::LayoutChildren(*node, rt.rect_);
}

// Fills the caller's vector so that its storage can be reused. Sorting orders 1, 0, 1 come out as
// 0, 1, 1 with the two 1s still in the order they were enabled.
void Canvas::RootCanvases(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Live())
        if (c->GetWorld() == &world && c->IsRootCanvas()) out.push_back(c);
    // Stable insertion sort (no temporary buffer).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->SortingOrder < out[j - 1]->SortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

void Canvas::LayoutAll(const World& world) {
    for (Canvas* c : Live())
        if (c->GetWorld() == &world && c->IsRootCanvas()) c->Layout();
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("RenderMode", &Canvas::RenderMode)
        .Field("WorldCamera", &Canvas::WorldCamera)
        .Field("PlaneDistance", &Canvas::PlaneDistance)
        .Field("SortingOrder", &Canvas::SortingOrder);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Canvas)

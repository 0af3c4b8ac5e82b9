#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace tw {

// The root of a UI: everything below its node with a rectangle is laid out in it and drawn with it.
//   ScreenSpaceOverlay  over the whole screen after every camera; canvas space is screen pixels divided
//                       by the scale factor, origin at the bottom left of the screen.
//   ScreenSpaceCamera   fills WorldCamera's view, PlaneDistance metres in front of it, drawn with that
//                       camera (3D objects nearer than the plane cover it). Without a camera: overlay.
//   WorldSpace          a rectangle in the world where its node is (its own RectTransform is its size).
// Disabling the component hides the canvas and stops it receiving touches (its GraphicRaycaster decides
// the latter too). Root canvases draw in SortingOrder, then in the order they were enabled; inside a canvas
// later nodes draw over earlier ones (depth first). A canvas below another one is part of it, but hides its
// subtree while disabled.
class Canvas : public Component {
public:
    enum class Mode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    Mode RenderMode = Mode::ScreenSpaceOverlay;
    Ref<Camera> WorldCamera;
    float PlaneDistance = 1.0f;
    int SortingOrder = 0;

    // Screen pixels per canvas unit (from the CanvasScaler on the node; 1 without one).
    float ScaleFactor() const { return scaleFactor_; }
    // Pixels per unit for drawing text sharply.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    bool IsRootCanvas() const;
    // The canvas this one belongs to (itself when it is a root).
    Canvas* RootCanvas();
    // Overlay in effect (overlay, or camera mode without a usable camera).
    bool DrawsAsOverlay() const;
    // The camera a camera-mode canvas follows, when it has a usable one.
    Camera* ActiveCamera() const;

    // Places the root node for the current screen and lays out everything below it.
    void Layout();
    // Clip space from world space for this canvas: overlay canvases use screen pixels; others take the
    // camera drawing them.
    static glm::mat4 OverlayProjection();

    // Enabled root canvases of a world, in drawing order.
    static void RootCanvases(const World& world, std::vector<Canvas*>& out);
    // Lays out every root canvas of the world.
    static void LayoutAll(const World& world);

    static void Reflect(TypeBuilder<Canvas>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    float pixelsPerUnit_ = 1.0f;
};

inline std::span<const EnumName<Canvas::Mode>> EnumNamesOf(Canvas::Mode) {
    static constexpr EnumName<Canvas::Mode> names[] = {
        {Canvas::Mode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {Canvas::Mode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {Canvas::Mode::WorldSpace, "WorldSpace"}};
    return names;
}

}  // namespace tw

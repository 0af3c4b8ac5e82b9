#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/PointerTarget.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace tw {

class Camera;
class Canvas;
class CanvasRenderer;
class Component;
class World;

// The UI's share of the pointer stream. It sits among the input room's pointer targets at UI priority:
// a press lands on the UI when a raycast target of a canvas with an enabled GraphicRaycaster lies under it
// (the topmost one: overlay canvases above camera and world canvases, higher sorting order first, later
// nodes over earlier ones); otherwise it goes on to the world and the whole-screen finger. Then: down to
// the element's nearest down handler, drags past DragThreshold pixels to its drag handler (begin, every
// move, end), up to the handler that took the down, and a click when the pointer is released over the
// element it pressed. A drag taken by another handler than the press cancels the click, so dragging a
// list does not press the button under the finger.
class EventSystem : public PointerTarget {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    float DragThreshold = 10.0f;  // pixels

    // The element a press at this pixel would land on, or null.
    CanvasRenderer* Raycast(const glm::vec2& pixel);
    bool IsPressed() const { return pressed_; }

    int PointerPriority() const override { return kPointerPriorityUi; }
    bool ContainsScreenPoint(const glm::vec2& pixel) const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    void OnInput(const struct InputEvent& e);
    void Move(const glm::vec2& position);
    bool LocalPoint(const Canvas& canvas, const glm::mat4& toWorld, const glm::vec2& pixel,
                    glm::vec2& out) const;
    Camera* EventCamera(const Canvas& canvas) const;

    World& world_;
    mutable std::vector<Canvas*> canvases_;
    mutable std::vector<Camera*> cameras_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    UiPointerEvent event_;
    PointerSource source_ = PointerSource::Mouse;
    Ref<Node> pressedNode_;
    Ref<Component> downHandler_, upHandler_, clickHandler_, dragHandler_;
};

}  // namespace tw

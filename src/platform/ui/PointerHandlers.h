#pragma once
#include <glm/glm.hpp>

#include "platform/input/InputTypes.h"

namespace tw {

class Node;

// What the UI event system tells a handler. Positions are screen pixels from the bottom left.
struct UiPointerEvent {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // movement since the previous event of this press
    glm::vec2 pressPosition{0.0f};  // where the press began
    PointerSource source = PointerSource::Mouse;
    bool dragging = false;
    Node* pressed = nullptr;  // the node that took the press
};

// Interfaces a component implements (besides its component base) to hear about presses on its node or on
// a UI element below it. An event goes to the nearest node, from the element hit upwards, that has a
// handler for it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const UiPointerEvent& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const UiPointerEvent& e) = 0;
};
// A press and release on the same element.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const UiPointerEvent& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const UiPointerEvent& e) = 0;
};
// Every movement of a press, once it has moved past the drag threshold.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const UiPointerEvent& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const UiPointerEvent& e) = 0;
};

}  // namespace tw

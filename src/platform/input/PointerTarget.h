#pragma once
#include <glm/glm.hpp>

#include "platform/input/InputTypes.h"

namespace tw {

// Something a press can land on: a UI element, a collider under the pointer, the whole-screen finger.
// A press goes to the target of the highest priority that contains it; its release goes to the same
// target wherever the pointer is by then. A target held by several sources at once (mouse and Space)
// hears one press when the first takes hold and one release when the last lets go.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // UI above world objects above the whole-screen finger.
    virtual int PointerPriority() const = 0;
    // Whether a press at this pixel lands here.
    virtual bool ContainsScreenPoint(const glm::vec2& pixel) const = 0;
    // Whether key and gamepad presses (which have no place) land here.
    virtual bool TakesWholeScreenPresses() const { return false; }
    virtual void OnPointerDown(const PointerEventData& data) = 0;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Priorities of the usual layers; anything may sit between them.
inline constexpr int kPointerPriorityBackground = 0;
inline constexpr int kPointerPriorityWorld = 100;
inline constexpr int kPointerPriorityUi = 200;

}  // namespace tw

#pragma once
#include "input/InputChecker.h"
#include "platform/input/PointerTarget.h"
#include "platform/render/Camera.h"

// A finger pressed on a collider of its own node: a press counts when the nearest collider under the
// pointer, seen from Camera (or, when unset, the camera drawn last), is on this node. Space and the
// gamepad's south button press it as well. Flags change before its events are raised, so a tap handler
// already sees Held true.
class MouseInputChecker : public InputChecker, public tw::PointerTarget {
public:
    tw::Ref<tw::Camera> Camera;
    float MaxDistance = 100.0f;  // metres along the pointer's ray

    int PointerPriority() const override { return tw::kPointerPriorityWorld; }
    bool ContainsScreenPoint(const glm::vec2& pixel) const override;
    bool TakesWholeScreenPresses() const override { return true; }
    void OnPointerDown(const tw::PointerEventData& data) override;
    void OnPointerUp(const tw::PointerEventData& data) override;

    static void Reflect(tw::TypeBuilder<MouseInputChecker>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

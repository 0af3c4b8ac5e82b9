#pragma once
#include <glm/glm.hpp>

#include "input/InputChecker.h"
#include "platform/input/PointerTarget.h"

// The whole-screen finger: presses anywhere in ScreenArea that nothing above it takes (UI controls sit
// above it), and Space or the gamepad's south button. Its handlers run before the flags change, so a
// tap handler still sees Held false.
class ButtonInputChecker : public InputChecker, public tw::PointerTarget {
public:
    // Normalised screen rectangle from the bottom left: x, y, width, height.
    glm::vec4 ScreenArea{0.0f, 0.0f, 1.0f, 1.0f};

    int PointerPriority() const override { return tw::kPointerPriorityBackground; }
    bool ContainsScreenPoint(const glm::vec2& pixel) const override;
    bool TakesWholeScreenPresses() const override { return true; }
    void OnPointerDown(const tw::PointerEventData& data) override;
    void OnPointerUp(const tw::PointerEventData& data) override;

    static void Reflect(tw::TypeBuilder<ButtonInputChecker>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

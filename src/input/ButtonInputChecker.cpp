/*
 * Turns pointer presses inside a screen rectangle into tap and release notifications and keeps the
 * None and Held flags opposite. It is registered as a pointer target only between enabling and
 * disabling.
 */
#include "input/ButtonInputChecker.h"

#include "platform/input/Input.h"
#include "platform/os/Screen.h"

bool ButtonInputChecker::ContainsScreenPoint(const glm::vec2& pixel) const {
    const float w = static_cast<float>(tw::Screen::Width()), h = static_cast<float>(tw::Screen::Height());
    // Scaled on each call, so a resolution change needs no update. On a 1000 by 500 screen, an
    // area of (0.5, 0, 0.5, 1) covers x 500 to 1000 and y 0 to 500, edges included.
    const float x0 = ScreenArea.x * w, y0 = ScreenArea.y * h;
    return pixel.x >= x0 && pixel.y >= y0 && pixel.x <= x0 + ScreenArea.z * w &&
           pixel.y <= y0 + ScreenArea.w * h;
}

void ButtonInputChecker::OnPointerDown(const tw::PointerEventData&) {
    InvokeTap();
    None = false;
    Held = true;
}

void ButtonInputChecker::OnPointerUp(const tw::PointerEventData&) {
    InvokeRelease();
    None = true;
    Held = false;
}

void ButtonInputChecker::OnEnable() {
    tw::Input::AddPointerTarget(this);
}

void ButtonInputChecker::OnDisable() {
    tw::Input::RemovePointerTarget(this);
}

void ButtonInputChecker::Reflect(tw::TypeBuilder<ButtonInputChecker>& type) {
    type.Base<InputChecker>().Field("ScreenArea", &ButtonInputChecker::ScreenArea);
}

TW_REGISTER_COMPONENT(ButtonInputChecker)

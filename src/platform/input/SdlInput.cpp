/*
 * Translates SDL events into InputEvents and hands them to Input::Enqueue, which holds them until
 * the next frame begins. The constructor subscribes Handle to an event stream and registers the
 * object as the rumble backend; the destructor undoes both before it closes the controllers.
 * Handle either returns early, for events that are ignored or only change the list of pads, or
 * fills one InputEvent and falls through to the queue. The list of open pads is shared by device
 * handling and Rumble.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/window/Window.h"

namespace tw {

namespace {

// Letters and digits map by offset, which relies on both SDL's codes and the Key values being
// contiguous: SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2, which is Key::C. Keys without a
// counterpart give Key::None, which Handle drops.
Key KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

// Returns false for a button with no counterpart and leaves `out` untouched. The separate result
// is needed because GamepadButton has no "none" value to return.
bool ButtonOf(uint8_t b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = GamepadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = GamepadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = GamepadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = GamepadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// Window coordinates (points, top-left origin) to drawable pixels from the bottom left.
glm::vec2 ToScreen(uint32_t windowId, int x, int y) {
    // Points and pixels differ on high-density displays. With a window of 800x600 points and a
    // drawable of 1600x1200 pixels both scales are 2, so the point (100, 50) becomes (200, 1200 -
    // 100) = (200, 1100). If the window is not found the size stays 0 and the scale falls back to
    // 1, which avoids a division by zero.
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    const float sx = w > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(Screen::Height()) / static_cast<float>(h) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy};
}

}  // namespace

SdlInput::SdlInput(Window& window) : SdlInput(window.Events()) {}

// The reference is kept for unsubscribing later, so the event stream has to outlive this object.
SdlInput::SdlInput(Event<const SDL_Event&>& events) : events_(events) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Gamepads unavailable: ") + SDL_GetError());
    // Subscribed with `this` as the owner, the same key the destructor passes to UnsubscribeAll.
    events_.Subscribe(this, [this](const SDL_Event& e) { Handle(e); });
    Gamepads::SetBackend(this);
}

// The backend and the subscription go first, so that neither a rumble request nor an SDL event can
// reach the object while its pads are being closed. The pads are closed before the subsystem they
// belong to is shut down.
SdlInput::~SdlInput() {
    Gamepads::SetBackend(nullptr);
    events_.UnsubscribeAll(this);
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Plays on every open pad and reports whether at least one accepted it; with no pads the answer is
// false. SDL signals success with 0.
bool SdlInput::Rumble(float low, float high, uint32_t milliseconds) {
    bool any = false;
    // SDL takes motor strength as 16 bits, so 0.5 becomes 32767. Clamping comes first because a
    // float outside the range of Uint16 has no defined conversion.
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    for (SDL_GameController* pad : pads_)
        any |= SDL_GameControllerRumble(pad, strength(low), strength(high), milliseconds) == 0;
    return any;
}

// The `which` and button checks come before any translation, so a rejected event leaves nothing in
// the queue.
void SdlInput::Handle(const SDL_Event& e) {
    InputEvent in;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            in.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            in.source = PointerSource::Mouse;
            in.position = ToScreen(e.button.windowID, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            in.kind = InputEvent::Kind::PointerMove;
            in.source = PointerSource::Mouse;
            in.position = ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // One touch: the first finger down is followed until it lifts; others are ignored.
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A second finger is turned away here while the first is down. If finger 5 is
                // followed and finger 7 lands, 7 is ignored; once 5 lifts, 7 stays ignored, since
                // its id does not equal -1, until it is lifted and put down again.
                if (touchFinger_ != -1) return;
                touchFinger_ = id;
                in.kind = InputEvent::Kind::PointerDown;
            } else {
                if (id != touchFinger_) return;
                // Frees the slot for the next finger; the release itself is still queued below.
                if (e.type == SDL_FINGERUP) touchFinger_ = -1;
                in.kind =
                    e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove;
            }
            in.source = PointerSource::Touch;
            // SDL gives touch positions as fractions of the window from the top left, so no window
            // size is needed. At a height of 1200, y = 0.25 becomes 0.75 * 1200 = 900 from the
            // bottom.
            in.position = {e.tfinger.x * static_cast<float>(Screen::Width()),
                           (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height())};
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes the system send further key-down events; letting them through would
            // queue a new KeyDown for each one.
            if (e.key.repeat) return;
            in.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            in.key = KeyOf(e.key.keysym.sym);
            if (in.key == Key::None) return;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!ButtonOf(e.cbutton.button, in.button)) return;
            in.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                         : InputEvent::Kind::ButtonUp;
            in.source = PointerSource::Gamepad;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, while for a removed one it is an
            // instance id, hence the different lookup below. SDL sends button events only for
            // controllers that have been opened.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_.push_back(pad);
                Log::Info(std::string("Gamepad connected: ") +
                          (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < pads_.size(); ++i)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == e.cdevice.which) {
                    SDL_GameControllerClose(pads_[i]);
                    // Erasing shifts the later entries, so the loop stops here; an instance id
                    // belongs to one device.
                    pads_.erase(pads_.begin() + static_cast<long>(i));
                    break;
                }
            return;
        default:
            return;
    }
    Input::Enqueue(in);
}

}  // namespace tw

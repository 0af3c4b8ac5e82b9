/*
 * Turns queued input events into per-frame key and button state and into presses on pointer
 * targets. Enqueue only stores an event; BeginFrame clears the previous frame's edges, then
 * applies the waiting events in order. Mouse, touch, Space and the gamepad's South button act as
 * press sources. Several sources may hold the same target, which hears a down from the first and
 * an up after the last.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace tw {

namespace {
size_t Index(Key k) {
    return static_cast<size_t>(k);
}
size_t Index(GamepadButton b) {
    return static_cast<size_t>(b);
}
size_t Index(PointerSource s) {
    return static_cast<size_t>(s);
}
bool Positional(PointerSource s) {
    return s == PointerSource::Mouse || s == PointerSource::Touch;
}
}  // namespace

// Built on first use, so it can be called during static initialization.
Input::State& Input::state() {
    static State s;
    return s;
}

void Input::Enqueue(const InputEvent& event) {
    state().queue.push_back(event);
}

void Input::BeginFrame() {
    State& s = state();
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.buttonsDown.fill(false);
    // Events queued while these are applied (by their handlers) wait for the next frame.
    s.applying.swap(s.queue);
    for (const InputEvent& e : s.applying)
        Apply(e);
    // This buffer becomes the queue at the next swap; events left in it would be applied twice.
    s.applying.clear();
}

void Input::Apply(const InputEvent& e) {
    State& s = state();
    const bool pointerKind = e.kind == InputEvent::Kind::PointerDown ||
                             e.kind == InputEvent::Kind::PointerUp || e.kind == InputEvent::Kind::PointerMove;
    if (pointerKind && Positional(e.source)) s.pointer = e.position;
    // Raised before the switch: handlers see the new pointer position, but key, button and press
    // state from before this event.
    s.events.Raise(e);
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            PressSource(e.source, e.position);
            break;
        case InputEvent::Kind::PointerUp:
            ReleaseSource(e.source, e.position);
            break;
        case InputEvent::Kind::PointerMove:
            break;
        case InputEvent::Kind::KeyDown:
            // A repeated down for a held key stops here, so it sets no second edge. The range
            // checks also guard the array index.
            if (e.key == Key::None || e.key >= Key::Count || s.keys[Index(e.key)]) break;
            s.keys[Index(e.key)] = true;
            s.keysDown[Index(e.key)] = true;
            if (e.key == Key::Space) PressSource(PointerSource::Key, s.pointer);
            break;
        case InputEvent::Kind::KeyUp:
            if (e.key == Key::None || e.key >= Key::Count || !s.keys[Index(e.key)]) break;
            s.keys[Index(e.key)] = false;
            // A key tapped within one frame ends with both edges set and keys false, so GetKey
            // alone would miss it.
            s.keysUp[Index(e.key)] = true;
            if (e.key == Key::Space) ReleaseSource(PointerSource::Key, s.pointer);
            break;
        case InputEvent::Kind::ButtonDown:
            if (e.button >= GamepadButton::Count || s.buttons[Index(e.button)]) break;
            s.buttons[Index(e.button)] = true;
            s.buttonsDown[Index(e.button)] = true;
            if (e.button == GamepadButton::South) PressSource(PointerSource::Gamepad, s.pointer);
            break;
        case InputEvent::Kind::ButtonUp:
            if (e.button >= GamepadButton::Count || !s.buttons[Index(e.button)]) break;
            s.buttons[Index(e.button)] = false;
            if (e.button == GamepadButton::South) ReleaseSource(PointerSource::Gamepad, s.pointer);
            break;
    }
}

void Input::PressSource(PointerSource source, const glm::vec2& pixel) {
    State& s = state();
    if (s.sourceHeld[Index(source)]) return;
    // Set even when no target is hit, so PointerHeld also reports presses on empty screen.
    s.sourceHeld[Index(source)] = true;
    const bool whole = !Positional(source);
    PointerTarget* best = nullptr;
    for (PointerTarget* t : s.targets) {
        const bool lands = whole ? t->TakesWholeScreenPresses() : t->ContainsScreenPoint(pixel);
        // Strictly greater: on equal priority the target added first wins.
        if (lands && (!best || t->PointerPriority() > best->PointerPriority())) best = t;
    }
    // Fixed until release: moving off the target does not change who hears the up.
    s.pressedTarget[Index(source)] = best;
    if (!best) return;
    const auto holders = std::count(s.pressedTarget.begin(), s.pressedTarget.end(), best);
    // The count includes the entry just stored, so 1 means no other source holds it. Space pressed
    // while the mouse holds the same target makes 2 and sends nothing.
    if (holders == 1) best->OnPointerDown({source, pixel});
}

void Input::ReleaseSource(PointerSource source, const glm::vec2& pixel) {
    State& s = state();
    if (!s.sourceHeld[Index(source)]) return;
    s.sourceHeld[Index(source)] = false;
    PointerTarget* t = s.pressedTarget[Index(source)];
    // Cleared before the search below, which must find only other holders.
    s.pressedTarget[Index(source)] = nullptr;
    if (t && std::find(s.pressedTarget.begin(), s.pressedTarget.end(), t) == s.pressedTarget.end())
        t->OnPointerUp({source, Positional(source) ? pixel : s.pointer});
}

bool Input::GetKey(Key key) {
    return key < Key::Count && state().keys[Index(key)];
}
// Stays true from the BeginFrame that applied the press until the next one.
bool Input::GetKeyDown(Key key) {
    return key < Key::Count && state().keysDown[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return key < Key::Count && state().keysUp[Index(key)];
}
bool Input::GetButton(GamepadButton b) {
    return b < GamepadButton::Count && state().buttons[Index(b)];
}
bool Input::GetButtonDown(GamepadButton b) {
    return b < GamepadButton::Count && state().buttonsDown[Index(b)];
}

bool Input::PointerHeld() {
    const auto& held = state().sourceHeld;
    return std::find(held.begin(), held.end(), true) != held.end();
}

// Null and duplicates are ignored. The list holds bare pointers, so a target must be removed
// before it is destroyed.
void Input::AddPointerTarget(PointerTarget* target) {
    auto& t = state().targets;
    if (target && std::find(t.begin(), t.end(), target) == t.end()) t.push_back(target);
}

// The source stays held, so it must still be released before it can press again.
void Input::RemovePointerTarget(PointerTarget* target) {
    State& s = state();
    std::erase(s.targets, target);
    // A target that goes while held hears no release.
    for (auto& pressed : s.pressedTarget)
        if (pressed == target) pressed = nullptr;
}

// Targets stay registered, and one held at this moment gets no OnPointerUp.
void Input::Reset() {
    State& s = state();
    s.queue.clear();
    s.keys.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.buttons.fill(false);
    s.buttonsDown.fill(false);
    s.sourceHeld.fill(false);
    s.pressedTarget.fill(nullptr);
    s.pointer = glm::vec2(0.0f);
}

// Goes through the queue like real input, so it takes effect at the next BeginFrame. A negative x
// stands for the pointer position at the time of this call, which does not yet include moves still
// queued.
void Input::Press(PointerSource source, const glm::vec2& pixel) {
    InputEvent e;
    e.source = source;
    e.position = pixel.x < 0.0f ? state().pointer : pixel;
    if (source == PointerSource::Key) {
        e.kind = InputEvent::Kind::KeyDown;
        e.key = Key::Space;
    } else if (source == PointerSource::Gamepad) {
        e.kind = InputEvent::Kind::ButtonDown;
        e.button = GamepadButton::South;
    } else {
        e.kind = InputEvent::Kind::PointerDown;
    }
    Enqueue(e);
}

// Must send the same key and button as Press, or the source would stay held. Queued in the same
// frame after a Press, both are applied in order and the target hears down, then up.
void Input::Release(PointerSource source, const glm::vec2& pixel) {
    InputEvent e;
    e.source = source;
    e.position = pixel.x < 0.0f ? state().pointer : pixel;
    if (source == PointerSource::Key) {
        e.kind = InputEvent::Kind::KeyUp;
        e.key = Key::Space;
    } else if (source == PointerSource::Gamepad) {
        e.kind = InputEvent::Kind::ButtonUp;
        e.button = GamepadButton::South;
    } else {
        e.kind = InputEvent::Kind::PointerUp;
    }
    Enqueue(e);
}

}  // namespace tw

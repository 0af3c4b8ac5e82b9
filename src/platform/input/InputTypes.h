#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace tw {

// Keys the game and its development aids read. Letters and digits are contiguous.
enum class Key : uint8_t {
    None = 0,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count
};

// Gamepad buttons by position (south is A on an Xbox pad, cross on a PlayStation pad).
enum class GamepadButton : uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Where a press came from. Mouse and Touch have a position; Key and Gamepad press "the whole screen".
enum class PointerSource : uint8_t { Mouse, Touch, Key, Gamepad, Count };

// One input event, as the platform backends (or a replay, or a test) deliver it. Positions are screen
// pixels with the origin at the bottom left and y up.
struct InputEvent {
    enum class Kind : uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, ButtonDown, ButtonUp };
    Kind kind = Kind::PointerMove;
    PointerSource source = PointerSource::Mouse;
    glm::vec2 position{0.0f};
    Key key = Key::None;
    GamepadButton button = GamepadButton::South;
};

// What a pointer target is told about a press or a release.
struct PointerEventData {
    PointerSource source = PointerSource::Mouse;
    glm::vec2 position{0.0f};  // pixels; the pointer's last position for key and gamepad presses
};

}  // namespace tw

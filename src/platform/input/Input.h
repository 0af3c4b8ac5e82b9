#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/event/Event.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PointerTarget.h"

namespace tw {

// The process's input: one pointer (mouse or the first touch), keys, gamepad buttons. Backends (SDL,
// replays, tests) queue events at any time; the InputSystem applies them at the start of each frame, in
// order, so that "went down this frame" queries and pointer callbacks (the finger's taps) happen in the
// loop's first stage. Space and the gamepad's south button press the whole screen. Main thread only.
class Input {
public:
    static void Enqueue(const InputEvent& event);
    // Applies the queued events: clears last frame's edges, updates the state, routes presses.
    static void BeginFrame();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);

    // The pointer: last known position (pixels, bottom-left origin), and whether it is pressed.
    static glm::vec2 PointerPosition() { return state().pointer; }
    static bool PointerHeld();

    static void AddPointerTarget(PointerTarget* target);
    static void RemovePointerTarget(PointerTarget* target);
    // Every event as it is applied (before routing), for readers of the raw stream (drags, replays).
    static Event<const InputEvent&>& Events() { return state().events; }

    // Back to no keys, no presses, no queued events (targets stay registered).
    static void Reset();

    // Convenience for replays and tests: queue a press or release of a source.
    static void Press(PointerSource source, const glm::vec2& pixel = glm::vec2(-1.0f));
    static void Release(PointerSource source, const glm::vec2& pixel = glm::vec2(-1.0f));

private:
    struct State {
        std::vector<InputEvent> queue;
        std::vector<InputEvent> applying;
        std::array<bool, static_cast<size_t>(Key::Count)> keys{}, keysDown{}, keysUp{};
        std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons{}, buttonsDown{};
        std::array<bool, static_cast<size_t>(PointerSource::Count)> sourceHeld{};
        std::array<PointerTarget*, static_cast<size_t>(PointerSource::Count)> pressedTarget{};
        std::vector<PointerTarget*> targets;
        glm::vec2 pointer{0.0f};
        Event<const InputEvent&> events;
    };
    static State& state();
    static void Apply(const InputEvent& e);
    static void PressSource(PointerSource source, const glm::vec2& pixel);
    static void ReleaseSource(PointerSource source, const glm::vec2& pixel);
};

}  // namespace tw

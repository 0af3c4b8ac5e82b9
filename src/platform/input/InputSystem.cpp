/*
 * Hands the world's start-of-frame call to the static Input, which holds the queue.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace tw {

void InputSystem::BeginFrame(World&) {
    Input::BeginFrame();
}

}  // namespace tw

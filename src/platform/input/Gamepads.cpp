/*
 * Forwards each call to the installed backend, or answers false and zero without one.
 */
#include "platform/input/Gamepads.h"

namespace tw {

bool Gamepads::Rumble(float low, float high, uint32_t milliseconds) {
    return backend_ ? backend_->Rumble(low, high, milliseconds) : false;
}

int Gamepads::Connected() {
    return backend_ ? backend_->Connected() : 0;
}

}  // namespace tw

/*
 * Counts taps inside a fixed window and removes its own node once enough have come. The first tap
 * starts the Window coroutine, which clears the count when time runs out.
 */
#include "ui/SecretButton.h"

#include "platform/os/Log.h"
#include "platform/scene/World.h"

namespace BrassOwl::MenuUI {

void SecretButton::DoThing() {
    tw::Log::Info("Tap");
    if (!_timeStarted) {
        _timeStarted = true;  // at once: two taps in one frame open one window
        StartCoroutine(Window());
    }
    // Last step, because Unlock destroys the node this component sits on.
    if (++Counter >= TapsNeeded) Unlock();
}

// Time runs from the first tap and later taps do not extend it. With 5 taps in 2 seconds, a fifth
// tap at 2.1 s counts as the first of a new window.
tw::Routine SecretButton::Window() {
    _timeStarted = true;
    float elapsed = 0.0f;
    while (elapsed < TimeLimit) {
        co_await tw::NextFrame{};
        elapsed += GetWorld()->Time().DeltaTime();
    }
    _timeStarted = false;
    Counter = 0;
}

void SecretButton::Unlock() {
    tw::Log::Info("UNLOCKED!");
    if (tw::World* world = GetWorld()) world->Destroy(GetNode());
}

void SecretButton::Reflect(tw::TypeBuilder<SecretButton>& type) {
    type.Base<UIButton>()
        .Field("TapsNeeded", &SecretButton::TapsNeeded)
        .Field("TimeLimit", &SecretButton::TimeLimit)
        .Method("Unlock", &SecretButton::Unlock);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::SecretButton)

/*
 * Logs a fixed message when the button acts, and opens no screen and changes no state.
 */
#include "services/GameCenterButton.h"

#include "platform/os/Log.h"

void GameCenterButton::DoThing() {
    tw::Log::Info("Game Center achievements screen is not available on this platform");
}

void GameCenterButton::Reflect(tw::TypeBuilder<GameCenterButton>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(GameCenterButton)

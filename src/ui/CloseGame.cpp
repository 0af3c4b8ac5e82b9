/*
 * A press writes its log line before asking the application to quit, so the request is recorded.
 */
#include "ui/CloseGame.h"

#include "platform/os/Application.h"
#include "platform/os/Log.h"

void CloseGame::DoThing() {
    tw::Log::Info("<color=white><b>CLOSING APP</b></color>");
    tw::Application::Quit();
}

void CloseGame::Reflect(tw::TypeBuilder<CloseGame>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(CloseGame)

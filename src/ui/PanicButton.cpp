/*
 * A press goes straight to KillBall, which finds the ball through the game core and its active
 * level, and removes it.
 */
#include "ui/PanicButton.h"

#include "core/GameCore.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "platform/os/Log.h"

void PanicButton::DoThing() {
    KillBall();
}

void PanicButton::KillBall() {
    tw::Log::Info("<color=white>Responding to concern - removing ball</color>");
    // The core, the active level and its ball may each be absent; the press then only leaves the
    // log line.
    if (!GameCore) return;
    if (SceneCore* level = GameCore->ActiveSceneCore())
        if (BallCore* ball = level->BallCore.Get()) ball->Remove(false);
}

void PanicButton::Reflect(tw::TypeBuilder<PanicButton>& type) {
    type.Base<UIButton>().Method("KillBall", &PanicButton::KillBall);
}

TW_REGISTER_COMPONENT(PanicButton)

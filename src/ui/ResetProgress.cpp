/*
 * A press runs the base button's action, then resets the stats if the game core and its stats
 * exist.
 */
#include "ui/ResetProgress.h"

#include "core/GameCore.h"
#include "persistence/GameStats.h"

void ResetProgress::DoThing() {
    UIButton::DoThing();
    if (GameCore)
        if (::GameStats* stats = GameCore->GameStats.Get()) stats->ResetGame();
}

void ResetProgress::Reflect(tw::TypeBuilder<ResetProgress>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(ResetProgress)

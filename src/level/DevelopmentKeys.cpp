/*
 * Polls two keys on each core update and turns them into calls on the active level's coin operator
 * and on the carousel.
 */
#include "level/DevelopmentKeys.h"

#include "core/GameCore.h"
#include "level/SceneCore.h"
#include "navigation/Scroller.h"
#include "platform/input/Input.h"
#include "results/CoinOperator.h"

void DevelopmentKeys::CoreUpdate() {
    if (!GameCore) return;
    SceneCore* level = GameCore->ActiveSceneCore();
    const bool playing = level && level->IsActive;
    if (playing && tw::Input::GetKeyDown(tw::Key::Return)) {
        // A press while the operator is busy is dropped, not queued.
        if (CoinOperator* coins = level->CoinOperator.Get(); coins && !coins->IsBusy) coins->Dispense();
    }
    // Tested apart from playing: a focused carousel is enough.
    if (tw::Input::GetKeyDown(tw::Key::Escape)) {
        if (::Scroller* scroller = GameCore->Scroller.Get(); scroller && scroller->Focused)
            scroller->Unfocus();
    }
}

void DevelopmentKeys::Reflect(tw::TypeBuilder<DevelopmentKeys>& type) {
    type.Base<LiveCoreObject>();
}

TW_REGISTER_COMPONENT(DevelopmentKeys)

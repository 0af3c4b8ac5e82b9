/*
 * Chooses what a press does from the current UI state, then runs the base action. In any state
 * other than play or the carousel, only the base action runs.
 */
#include "ui/BackButton.h"

#include "audio/AudioPaths.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "navigation/Scroller.h"
#include "results/CoinOperator.h"

void BackButton::DoThing() {
    ::StateController* states = _stateController.Get();
    // Without the state controller or the hub, the base action is skipped too.
    if (!states || !GameCore) return;
    if (states->CurrentState == states->InGameState) {
        SceneCore* level = GameCore->ActiveSceneCore();
        BallCore* ball = level ? level->BallCore.Get() : nullptr;
        if (ball && ball->IsPresent) {
            ball->Remove(false);
            if (::SoundPrompter* sounds = _soundPrompter.Get()) sounds->PlaySound(AudioPaths::BallPop);
        } else if (const CoinOperator* coins = level ? level->CoinOperator.Get() : nullptr;
                   coins && coins->IsBusy) {
            // Returning here skips both the unfocus and the base action; with neither a ball nor a
            // busy coin, the press goes on to unfocus.
            return;
        }
        if (::Scroller* scroller = GameCore->Scroller.Get()) scroller->Unfocus();
    } else if (states->CurrentState == states->LevelsState) {
        states->GoToLevels();
    }
    UIButton::DoThing();
}

void BackButton::Reflect(tw::TypeBuilder<BackButton>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(BackButton)

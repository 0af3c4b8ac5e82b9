/*
 * Removes the active level's ball and unfocuses the carousel once the base button action has run.
 * ReadyUp is separate and only fires the animation trigger.
 */
#include "ui/AbandonBallButton.h"

#include "core/GameCore.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "navigation/Scroller.h"
#include "platform/anim/Animator.h"

void AbandonBallButton::DoThing() {
    UIButton::DoThing();
    if (!GameCore) return;
    // A missing level or ball skips only the removal; the carousel still unfocuses.
    if (SceneCore* level = GameCore->ActiveSceneCore())
        if (BallCore* ball = level->BallCore.Get()) ball->Remove(false);
    if (::Scroller* scroller = GameCore->Scroller.Get()) scroller->Unfocus();
}

void AbandonBallButton::ReadyUp() {
    if (tw::Animator* animator = Animator.Get()) animator->SetTrigger("Question");
}

void AbandonBallButton::Reflect(tw::TypeBuilder<AbandonBallButton>& type) {
    type.Base<UIButton>()
        .Field("Animator", &AbandonBallButton::Animator)
        .Method("ReadyUp", &AbandonBallButton::ReadyUp);
}

TW_REGISTER_COMPONENT(AbandonBallButton)

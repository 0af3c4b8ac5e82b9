/*
 * Keeps the coin button in step with the level being played and passes a press to that level's
 * coin operator. Activate subscribes to scene, victory and state events; a prepared scene binds
 * its operator, whose AwaitingPull then turns the button on. A press that passes the checks in
 * DoThing turns the button off and dispenses, and a victory also turns it off. The flag _ready
 * guards both switches, so repeated events do not replay the sound or set the animator again.
 */
#include "ui/DispenseButton.h"

#include "audio/AudioPaths.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "results/CoinOperator.h"
#include "results/VictoryReporter.h"

namespace BrassOwl::MenuUI {

void DispenseButton::Init() {
    UIButton::Init();
    if (GameCore) {
        _gameStats = GameCore->GameStats;
        _state = GameCore->StateController;
    }
    _readyId = tw::Animator::StringToHash("ready");
    // Matches the initial _ready of false; TurnOff could not do this, since it returns early when
    // the button is not ready.
    SetTouchable(false);
}

void DispenseButton::Activate() {
    UIButton::Activate();
    if (!GameCore) return;
    if (SceneCoreFinder* registry = GameCore->SceneCoreFinder.Get()) {
        registry->PreparedAScene.Subscribe(this, &DispenseButton::AssignOperator);
        registry->DeactivatedAScene.Subscribe(this, &DispenseButton::UnAssignOperator);
    }
    if (VictoryReporter* victory = GameCore->VictoryReporter.Get())
        victory->Victory.Subscribe(this, &DispenseButton::TurnOff);
    if (::StateController* states = _state.Get())
        states->StateChanged.Subscribe(this, &DispenseButton::CheckState);
}

// Mirrors Activate: every subscription made there is removed, and the operator is released first
// so it can no longer call TurnOn.
void DispenseButton::Deactivate() {
    UnAssignOperator();
    if (GameCore) {
        if (SceneCoreFinder* registry = GameCore->SceneCoreFinder.Get()) {
            registry->PreparedAScene.Unsubscribe(this, &DispenseButton::AssignOperator);
            registry->DeactivatedAScene.Unsubscribe(this, &DispenseButton::UnAssignOperator);
        }
        if (VictoryReporter* victory = GameCore->VictoryReporter.Get())
            victory->Victory.Unsubscribe(this, &DispenseButton::TurnOff);
    }
    if (::StateController* states = _state.Get())
        states->StateChanged.Unsubscribe(this, &DispenseButton::CheckState);
    UIButton::Deactivate();
}

void DispenseButton::AssignOperator() {
    // Drops the previous level's operator first, so only one operator at a time can turn the
    // button on.
    UnAssignOperator();
    SceneCore* level = GameCore ? GameCore->ActiveSceneCore() : nullptr;
    _operator = level ? level->CoinOperator : nullptr;
    if (CoinOperator* coins = _operator.Get()) coins->AwaitingPull.Subscribe(this, &DispenseButton::TurnOn);
}

void DispenseButton::UnAssignOperator() {
    if (CoinOperator* coins = _operator.Get()) coins->AwaitingPull.Unsubscribe(this, &DispenseButton::TurnOn);
    _operator = nullptr;
}

void DispenseButton::TurnOn() {
    if (_ready) return;
    SetTouchable(true);
    if (::SoundPrompter* sounds = _soundPrompter.Get()) sounds->PlaySound(AudioPaths::CoinButtonEnlarge);
    if (tw::Animator* animator = _animator.Get()) animator->SetBool(_readyId, true);
    _ready = true;
}

void DispenseButton::TurnOff() {
    if (!_ready) return;
    SetTouchable(false);
    if (tw::Animator* animator = _animator.Get()) animator->SetBool(_readyId, false);
    _ready = false;
}

void DispenseButton::DoThing() {
    // The button turns on as the state enters the game, before the level's slot is bound and while the
    // level may still be gliding in: a press then waits, rather than being lost or feeding a coin to a
    // machine that is not running.
    CoinOperator* coins = _operator.Get();
    SceneCore* level = GameCore ? GameCore->ActiveSceneCore() : nullptr;
    // A refused press returns before the base action and leaves _ready set, so the player can
    // press again. The last test compares the bound operator with the active level's own, so a
    // coin never goes to the slot of another level.
    if (!_ready || !coins || coins->IsBusy || !level || !level->IsActive ||
        level->CoinOperator.Get() != coins)
        return;
    UIButton::DoThing();
    // Must come before Dispense: if AwaitingPull is raised during that call, TurnOn finds _ready
    // false and works. In the other order this TurnOff would undo it.
    TurnOff();
    coins->Dispense();
}

// Only ever turns the button on; a change to another state leaves it as it is.
void DispenseButton::CheckState() {
    const ::StateController* states = _state.Get();
    if (states &&
        (states->CurrentState == states->InGameState || states->CurrentState == states->TutorialState))
        TurnOn();
}

// The raycaster and the button are switched together; either may be absent, and the other still
// follows.
void DispenseButton::SetTouchable(bool on) {
    if (tw::GraphicRaycaster* raycaster = _raycaster.Get()) raycaster->SetEnabled(on);
    if (tw::Button* button = _button.Get()) button->Interactable = on;
}

void DispenseButton::Reflect(tw::TypeBuilder<DispenseButton>& type) {
    type.Base<UIButton>()
        .Field("_animator", &DispenseButton::_animator)
        .Field("_raycaster", &DispenseButton::_raycaster)
        .Method("TurnOn", &DispenseButton::TurnOn)
        .Method("TurnOff", &DispenseButton::TurnOff);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::DispenseButton)

/*
 * Follows the active level's coin cycle and, on a press while live, kills the ball and returns the
 * level to its default zone. Activate listens to the scene finder, whose events run Assign and
 * Unassign; Assign in turn listens to the level's coin operator and victory zone, whose events
 * switch _killable. Each subscription is undone through the reference it was made on, so those
 * references must not be replaced before Unassign has run.
 */
#include "ui/KillBallButton.h"

#include "core/GameCore.h"
#include "level/BallCore.h"
#include "level/ColliderController.h"
#include "level/SceneCore.h"
#include "level/SceneCoreFinder.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasRenderer.h"
#include "results/CoinOperator.h"
#include "results/VictoryZone.h"

namespace BrassOwl::MenuUI {

void KillBallButton::Awake() {
    UIButton::Awake();
    DisableIcon();
}

void KillBallButton::Activate() {
    UIButton::Activate();
    DisableIcon();
    if (GameCore)
        if (SceneCoreFinder* registry = GameCore->SceneCoreFinder.Get()) {
            registry->PreparedAScene.Subscribe(this, &KillBallButton::Assign);
            registry->DeactivatedAScene.Subscribe(this, &KillBallButton::Unassign);
        }
}

void KillBallButton::Deactivate() {
    // Drops the level's subscriptions as well, so its events no longer reach a deactivated button.
    Unassign();
    if (GameCore)
        if (SceneCoreFinder* registry = GameCore->SceneCoreFinder.Get()) {
            registry->PreparedAScene.Unsubscribe(this, &KillBallButton::Assign);
            registry->DeactivatedAScene.Unsubscribe(this, &KillBallButton::Unassign);
        }
    UIButton::Deactivate();
}

void KillBallButton::Assign() {
    // Keeps a second Assign from subscribing twice, and leaves all references null when no level
    // is active.
    Unassign();
    SceneCore* level = GameCore ? GameCore->ActiveSceneCore() : nullptr;
    if (!level) return;
    _activeScene = level;
    _activeBallCore = level->BallCore;
    _operator = level->CoinOperator;
    _activeVictoryZone = level->VictoryZone;
    std::vector<ColliderController*> controllers;
    if (const tw::Scene* scene = level->GetScene()) scene->GetComponentsInChildren(controllers, true);
    // Only the first controller found is used; with none, a press skips the zone reset.
    _activeColliderController = controllers.empty() ? nullptr : controllers.front();
    if (CoinOperator* coins = _operator.Get()) {
        coins->AwaitingPull.Subscribe(this, &KillBallButton::DisableIcon);
        coins->NotAwaitingPull.Subscribe(this, &KillBallButton::EnableIcon);
    }
    if (VictoryZone* goal = _activeVictoryZone.Get())
        goal->GoalReached.Subscribe(this, &KillBallButton::DisableIcon);
}

// Unsubscribes before clearing the references it needs for that. With nothing assigned it has no
// effect, so it may be called repeatedly.
void KillBallButton::Unassign() {
    if (CoinOperator* coins = _operator.Get()) {
        coins->AwaitingPull.Unsubscribe(this, &KillBallButton::DisableIcon);
        coins->NotAwaitingPull.Unsubscribe(this, &KillBallButton::EnableIcon);
    }
    if (VictoryZone* goal = _activeVictoryZone.Get())
        goal->GoalReached.Unsubscribe(this, &KillBallButton::DisableIcon);
    _activeScene = nullptr;
    _activeBallCore = nullptr;
    _activeColliderController = nullptr;
    _activeVictoryZone = nullptr;
    _operator = nullptr;
}

void KillBallButton::EnableIcon() {
    _killable = true;
    if (tw::CanvasRenderer* icon = _canvasRenderer.Get()) icon->SetAlpha(1.0f);
}

void KillBallButton::DisableIcon() {
    _killable = false;
    if (tw::CanvasRenderer* icon = _canvasRenderer.Get()) icon->SetAlpha(0.5f);
}

void KillBallButton::DoThing() {
    UIButton::DoThing();
    if (!_killable) return;
    // Each target has its own null check, so a missing ball does not hold back the trigger and
    // zone resets. _killable is not cleared here; that is left to AwaitingPull or GoalReached.
    if (BallCore* ball = _activeBallCore.Get()) ball->Dead();
    if (SceneCore* level = _activeScene.Get()) level->DeOccupyTriggers();
    if (ColliderController* zones = _activeColliderController.Get()) {
        zones->SetCurrentZoneNumber(zones->DefaultZone);
        zones->ChangeZone(zones->DefaultZone);
    }
}

void KillBallButton::Reflect(tw::TypeBuilder<KillBallButton>& type) {
    type.Base<UIButton>().Field("_canvasRenderer", &KillBallButton::_canvasRenderer);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::KillBallButton)

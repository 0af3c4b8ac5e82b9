/*
 * Runs the ball's release as a chain of callbacks: Dispense sets IsBusy and starts the coin,
 * CoinIsIn announces the run and starts the dispenser, and the dispenser's callback clears IsBusy.
 * Between runs, a ball's death or a ball entering the hopper lights the slot and raises
 * AwaitingPull. Activate and Deactivate add and remove the subscriptions behind this.
 */
#include "results/CoinOperator.h"

#include "audio/SoundPrompter.h"
#include "level/BallCore.h"
#include "level/SceneCore.h"
#include "level/TriggerZone.h"
#include "platform/os/Log.h"
#include "results/CoinController.h"
#include "results/Dispenser.h"
#include "results/SlotLight.h"

void CoinOperator::Activate() {
    const ::SceneCore* level = SceneCore.Get();
    // A solo level needs no death subscription, since AnticipateCoin returns at once there.
    if (level && !level->PlayingSolo) {
        // The ball wired earlier is released first, so a changed BallCore does not leave this
        // handler on the old ball.
        if (::BallCore* old = _wiredBall.Get()) old->IAmDead.Unsubscribe(this, &CoinOperator::AnticipateCoin);
        _wiredBall = BallCore;
        if (::BallCore* ball = _wiredBall.Get()) ball->IAmDead.Subscribe(this, &CoinOperator::AnticipateCoin);
    }
    if (Hopper) Hopper->TriggerEntered.Subscribe(this, &CoinOperator::HopperFilled);
    IsBusy = false;
}

void CoinOperator::Deactivate() {
    if (_wiredBall) _wiredBall->IAmDead.Unsubscribe(this, &CoinOperator::AnticipateCoin);
    _wiredBall = nullptr;
    if (Hopper) Hopper->TriggerEntered.Unsubscribe(this, &CoinOperator::HopperFilled);
    UnanticipateCoin();
}

void CoinOperator::HopperFilled() {
    if (IsBusy) return;
    if (SlotLight) SlotLight->Switch(true);
    AwaitingPull.Raise();
}

void CoinOperator::AnticipateCoin() {
    const ::SceneCore* level = SceneCore.Get();
    if (!level || level->PlayingSolo || !level->IsActive) return;
    // A ball still in play means that the slot must not ask for another coin yet.
    if (const ::BallCore* ball = BallCore.Get(); ball && ball->IsPresent) return;
    if (SlotLight) SlotLight->Switch(true);
    AwaitingPull.Raise();
}

void CoinOperator::UnanticipateCoin() {
    if (SlotLight) SlotLight->Switch(false);
    NotAwaitingPull.Raise();
}

void CoinOperator::Dispense() {
    // Tested before IsBusy is set, so a refused coin leaves the operator free for the next try.
    if (Hopper && !Hopper->IsOccupied) return;
    IsBusy = true;
    if (!CoinController) {
        // Without the coin there is no animation to wait for; the run still starts.
        tw::Log::Error("<color=red>Assign CoinController</color>");
        CoinIsIn();
        return;
    }
    // The callback runs later, when this operator may be gone. It therefore captures a Ref and
    // tests it, not a bare this.
    const tw::Ref<CoinOperator> self(this);
    CoinController->InsertCoin([self] {
        if (self) self->CoinIsIn();
    });
}

void CoinOperator::CoinIsIn() {
    // The slot closes before Dispensed is raised, so listeners such as the stopwatch run with the
    // light already switched off.
    UnanticipateCoin();
    Dispensed.Raise();
    const tw::Ref<CoinOperator> self(this);
    if (Dispenser) {
        Dispenser->DispenseAnim([self] {
            if (self) self->IsBusy = false;
        });
    } else {
        tw::Log::Error("<color=red>Assign Dispenser</color>");
        IsBusy = false;
    }
    if (SceneCore && SceneCore->SoundPrompter)
        SceneCore->SoundPrompter->PlaySound("event:/FoundrySounds/BallDispense");
}

void CoinOperator::Reflect(tw::TypeBuilder<CoinOperator>& type) {
    type.Base<SceneObject>()
        .Field("Dispenser", &CoinOperator::Dispenser)
        .Required()
        .Field("CoinController", &CoinOperator::CoinController)
        .Required()
        .Field("SlotLight", &CoinOperator::SlotLight)
        .Field("Hopper", &CoinOperator::Hopper)
        .Method("Dispense", &CoinOperator::Dispense)
        .Method("AnticipateCoin", &CoinOperator::AnticipateCoin)
        .Method("UnanticipateCoin", &CoinOperator::UnanticipateCoin);
}

TW_REGISTER_COMPONENT(CoinOperator)

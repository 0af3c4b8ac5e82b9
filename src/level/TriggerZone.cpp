/*
 * Turns the collider's trigger events into the zone's own: a body's entry or exit goes through
 * ForcedEntry or ForcedExit, which set IsOccupied and then raise the event. The collider stays
 * subscribed from Prepare to OnDestroy, across activations.
 */
#include "level/TriggerZone.h"

#include "platform/physics/Collider.h"

void TriggerZone::Prepare() {
    _collider = GetComponent<tw::Collider>();
    if (tw::Collider* c = _collider.Get()) {
        c->TriggerEntered.Subscribe(this, &TriggerZone::OnBodyEntered);
        c->TriggerExited.Subscribe(this, &TriggerZone::OnBodyExited);
    }
}

void TriggerZone::OnDestroy() {
    if (tw::Collider* c = _collider.Get()) {
        c->TriggerEntered.Unsubscribe(this, &TriggerZone::OnBodyEntered);
        c->TriggerExited.Unsubscribe(this, &TriggerZone::OnBodyExited);
    }
}

void TriggerZone::Activate() {
    if (tw::Collider* c = _collider.Get()) c->SetIsTrigger(true);
    // No exit is raised here, so a flag set by entries reported before activation is dropped
    // silently.
    IsOccupied = false;
}

void TriggerZone::OnBodyEntered(tw::Collider&) {
    ForcedEntry();
}

void TriggerZone::OnBodyExited(tw::Collider&) {
    ForcedExit();
}

void TriggerZone::ForcedEntry() {
    IsOccupied = true;
    TriggerEntered.Raise();
}

void TriggerZone::ForcedExit() {
    IsOccupied = false;
    TriggerExited.Raise();
}

void TriggerZone::Reflect(tw::TypeBuilder<TriggerZone>& type) {
    type.Base<SceneObject>()
        .Method("ForcedEntry", &TriggerZone::ForcedEntry)
        .Method("ForcedExit", &TriggerZone::ForcedExit);
}

TW_REGISTER_COMPONENT(TriggerZone)

/*
 * Finds the zone once in Prepare, then Activate and Deactivate connect and disconnect the virtual
 * Entered and Exited, so subclasses react by overriding those two.
 */
#include "level/TriggerReactor.h"

#include "level/TriggerZone.h"
#include "platform/os/Log.h"

void TriggerReactor::Prepare() {
    _trigger = GetComponent<TriggerZone>();
}

void TriggerReactor::Activate() {
    TriggerZone* zone = _trigger.Get();
    if (!zone) {
        tw::Log::Error("NO TRIGGER ASSIGNED");
        return;
    }
    zone->TriggerEntered.Subscribe(this, &TriggerReactor::Entered);
    zone->TriggerExited.Subscribe(this, &TriggerReactor::Exited);
}

void TriggerReactor::Deactivate() {
    TriggerZone* zone = _trigger.Get();
    if (!zone) return;
    zone->TriggerEntered.Unsubscribe(this, &TriggerReactor::Entered);
    zone->TriggerExited.Unsubscribe(this, &TriggerReactor::Exited);
    // Runs after unsubscribing, so this reactor's own Exited is not called; the cleared flag keeps
    // a second reactor from raising the exit again.
    if (zone->IsOccupied) zone->ForcedExit();
}

void TriggerReactor::Reflect(tw::TypeBuilder<TriggerReactor>& type) {
    type.Base<Interactable>();
}

TW_REGISTER_COMPONENT(TriggerReactor)

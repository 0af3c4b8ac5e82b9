/*
 * Keeps one collider zone active and returns to the default whenever the operator dispenses.
 * Prepare takes the operator from the scene core, Activate and Deactivate tie Reset to its
 * Dispensed event, and Reset goes through ChangeZone, which does the actual switching.
 */
#include "level/ColliderController.h"

#include "level/LevelZone.h"
#include "level/SceneCore.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "results/CoinOperator.h"

void ColliderController::SetCurrentZoneNumber(int zone) {
    _currentZoneNumber = zone;
    // An index outside the list is still stored as the number but leaves the current zone empty.
    // No colliders are switched here; that is left to ChangeZone.
    _currentZone = zone >= 0 && static_cast<size_t>(zone) < Zones.size() ? Zones[static_cast<size_t>(zone)]
                                                                         : tw::Ref<LevelZone>();
}

LevelZone* ColliderController::CurrentZone() const {
    return _currentZone.Get();
}

void ColliderController::Prepare() {
    // Must run before Activate, which needs Operator to subscribe; without a scene core the
    // existing reference is kept.
    if (SceneCore) Operator = SceneCore->CoinOperator;
}

void ColliderController::Activate() {
    CoinOperator* op = Operator.Get();
    if (!op) {
        tw::Log::Error("<color=red>No Operator</color>");
        return;
    }
    op->Dispensed.Subscribe(this, &ColliderController::Reset);
}

void ColliderController::Deactivate() {
    CoinOperator* op = Operator.Get();
    if (!op) {
        tw::Log::Error("<color=red>No Operator</color>");
        return;
    }
    op->Dispensed.Unsubscribe(this, &ColliderController::Reset);
}

void ColliderController::ChangeZone(int zoneNumber) {
    // The sign is tested first because a negative number cast to size_t would become a huge index.
    if (zoneNumber < 0 || static_cast<size_t>(zoneNumber) >= Zones.size()) {
        // Authored zone numbers past the list would index nothing: keep the zones as they are.
        tw::Log::Error(tw::Format("ColliderController: no collider zone {0} (the level has {1})", zoneNumber,
                                  Zones.size()));
        return;
    }
    SetCurrentZoneNumber(zoneNumber);
    // All zones go off before the current one goes on; in the reverse order this loop would switch
    // the new zone off again. Empty entries are skipped.
    for (const auto& z : Zones)
        if (LevelZone* zone = z.Get()) zone->DeactivateZone();
    if (LevelZone* zone = _currentZone.Get()) zone->ActivateZone();
}

void ColliderController::Reset() {
    SetCurrentZoneNumber(DefaultZone);
    ChangeZone(DefaultZone);
}

void ColliderController::Reflect(tw::TypeBuilder<ColliderController>& type) {
    type.Base<SceneObject>()
        .Field("Zones", &ColliderController::Zones)
        .Field("DefaultZone", &ColliderController::DefaultZone)
        .Method("ChangeZone", &ColliderController::ChangeZone)
        .Method("Reset", &ColliderController::Reset);
}

TW_REGISTER_COMPONENT(ColliderController)

/*
 * Asks the controller for ZoneNumber when the inherited zone is entered; with no controller set,
 * the entry is ignored.
 */
#include "level/ZoneChanger.h"

#include "level/ColliderController.h"

void ZoneChanger::Entered() {
    ColliderController* c = Controller.Get();
    if (!c || ZoneNumber == c->CurrentZoneNumber() || !c->IsActiveAndEnabled()) return;
    c->ChangeZone(ZoneNumber);
}

void ZoneChanger::Reflect(tw::TypeBuilder<ZoneChanger>& type) {
    type.Base<TriggerReactor>()
        .Field("Controller", &ZoneChanger::Controller)
        .Field("ZoneNumber", &ZoneChanger::ZoneNumber);
}

TW_REGISTER_COMPONENT(ZoneChanger)

#pragma once
#include "level/TriggerReactor.h"

class ColliderController;

// Switches the level's collider zone to ZoneNumber when entered, unless that zone is already current or
// the controller is switched off.
class ZoneChanger : public TriggerReactor {
public:
    tw::Ref<ColliderController> Controller;
    int ZoneNumber = 0;

    void Entered() override;

    static void Reflect(tw::TypeBuilder<ZoneChanger>& type);
};

#pragma once
#include "core/LiveCoreObject.h"

// Development keys until the menus' buttons exist: Enter dispenses the ball in the level in play (as the
// dispense button will), Escape leaves that level for the carousel (as the back button will).
class DevelopmentKeys : public LiveCoreObject {
public:
    void CoreUpdate() override;

    static void Reflect(tw::TypeBuilder<DevelopmentKeys>& type);
};

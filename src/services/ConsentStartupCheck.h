#pragma once
#include "core/CoreObject.h"

// Runs the consent start-up check once the core objects have begun, so a first launch where consent is
// required shows the dialog over the first screen; later launches keep the stored answer silently.
class ConsentStartupCheck : public CoreObject {
public:
    void Begin() override;

    static void Reflect(tw::TypeBuilder<ConsentStartupCheck>& type);
};

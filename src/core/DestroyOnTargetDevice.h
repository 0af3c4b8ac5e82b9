#pragma once
#include "core/CoreObject.h"

// Removes itself (the component alone; its node and what is below it stay) on tablet (Ipad) screens.
class DestroyOnTargetDevice : public CoreObject {
public:
    void PreInit() override;

    static void Reflect(tw::TypeBuilder<DestroyOnTargetDevice>& type);
};

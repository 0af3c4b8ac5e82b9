#pragma once
#include "core/CoreObject.h"

// Removes its scene node, and everything below it, on tablet (Ipad) screens: for parts of the layout that
// only phones need.
class DestroyOnTargetDevice : public CoreObject {
public:
    void PreInit() override;

    static void Reflect(tw::TypeBuilder<DestroyOnTargetDevice>& type);
};

#pragma once
#include "core/CoreObject.h"

// A core object with a per-frame update, driven by CoreFunctionCaller once the boot has finished.
class LiveCoreObject : public CoreObject {
public:
    // Seconds; written by the driver immediately before each CoreUpdate (and CoreLateUpdate).
    float DeltaTime = 0.0f;

    virtual void CoreUpdate() {}

    static void Reflect(tw::TypeBuilder<LiveCoreObject>& type);
};

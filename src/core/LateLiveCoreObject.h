#pragma once
#include "core/LiveCoreObject.h"

// A live core object that also runs after every per-frame update of the frame.
class LateLiveCoreObject : public LiveCoreObject {
public:
    virtual void CoreLateUpdate() {}

    static void Reflect(tw::TypeBuilder<LateLiveCoreObject>& type);
};

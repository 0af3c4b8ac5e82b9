#pragma once
#include "core/CoreObject.h"

namespace tw {
class CanvasScaler;
}

// Fits a UI canvas to the screen class before anything else runs: tall phones and tablets keep the
// reference height, 16:9 phones the reference width. Called by the core driver when it is created, so
// its hub must be authored (or given by the driver).
class SetCanvasScale : public CoreObject {
public:
    tw::Ref<tw::CanvasScaler> Scaler;  // authored

    // Classifies the screen through the hub, then sets the scaler's width/height match.
    void CheckScreenScale();

    static void Reflect(tw::TypeBuilder<SetCanvasScale>& type);
};

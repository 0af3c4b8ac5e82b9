#pragma once
#include "core/LiveCoreObject.h"

class FocusOnLevel;

// Publishes the camera's focus progress for the UI that fades and scales with the zoom: 1 on the row of
// levels, 0 on a focused level.
class CameraFocusEase : public LiveCoreObject {
public:
    tw::Ref<FocusOnLevel> CamFocuser;  // authored
    float T = 1.0f;

    void CoreUpdate() override;

    static void Reflect(tw::TypeBuilder<CameraFocusEase>& type);
};

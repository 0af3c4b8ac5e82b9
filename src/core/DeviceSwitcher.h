#pragma once
#include "core/LiveCoreObject.h"

namespace tw {
class Camera;
class Canvas;
class Node;
}  // namespace tw

// Chooses the camera for the screen at Activate: the tablet camera on a screen 2048 pixels wide or wider,
// the phone camera otherwise; the main canvas then renders with the chosen one.
class DeviceSwitcher : public LiveCoreObject {
public:
    static constexpr int TabletMinWidth = 2048;  // pixels

    tw::Ref<tw::Canvas> MainCanvas;  // authored
    tw::Ref<tw::Node> IphoneCamera;  // authored, carries a camera
    tw::Ref<tw::Node> IpadCamera;    // authored, carries a camera

    bool DeviceIsIpadPro = false;
    tw::Ref<tw::Camera> ActiveCam;

    void Activate() override;
    // Recomputes DeviceIsIpadPro alone.
    void CheckDeviceScreen();

    static void Reflect(tw::TypeBuilder<DeviceSwitcher>& type);
};

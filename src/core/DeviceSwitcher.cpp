/*
 * Picks one of two authored camera nodes by the screen's width in pixels, switches the other off
 * and points the main canvas at the chosen node's camera. Activate makes the whole switch;
 * CheckDeviceScreen called alone changes the flag and leaves the cameras as they are.
 */
#include "core/DeviceSwitcher.h"

#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

void DeviceSwitcher::CheckDeviceScreen() {
    // Height plays no part: a 2048 x 1536 screen passes, the same screen reported as 1536 x 2048
    // does not.
    DeviceIsIpadPro = tw::Screen::Width() >= TabletMinWidth;
}

void DeviceSwitcher::Activate() {
    CheckDeviceScreen();
    tw::Node* on = DeviceIsIpadPro ? IpadCamera.Get() : IphoneCamera.Get();
    tw::Node* off = DeviceIsIpadPro ? IphoneCamera.Get() : IpadCamera.Get();
    if (off) off->SetActive(false);
    if (!on) {
        // By now the other camera is off; ActiveCam and the canvas keep their earlier values.
        tw::Log::Error(DeviceIsIpadPro ? "<color=red>Assign IpadCamera</color>"
                                       : "<color=red>Assign IphoneCamera</color>");
        return;
    }
    on->SetActive(true);
    ActiveCam = on->GetComponent<tw::Camera>();
    if (tw::Canvas* canvas = MainCanvas.Get()) canvas->WorldCamera = ActiveCam;
}

void DeviceSwitcher::Reflect(tw::TypeBuilder<DeviceSwitcher>& type) {
    type.Base<LiveCoreObject>()
        .Field("MainCanvas", &DeviceSwitcher::MainCanvas)
        .Field("IphoneCamera", &DeviceSwitcher::IphoneCamera)
        .Field("IpadCamera", &DeviceSwitcher::IpadCamera)
        .Field("DeviceIsIpadPro", &DeviceSwitcher::DeviceIsIpadPro)
        .Method("CheckDeviceScreen", &DeviceSwitcher::CheckDeviceScreen);
}

TW_REGISTER_COMPONENT(DeviceSwitcher)

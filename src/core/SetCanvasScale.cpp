/*
 * Matches the UI canvas scaler to the kind of device. The hub classifies the device, and the
 * result becomes the scaler's match value; a missing hub or scaler is logged and the scaler stays
 * untouched.
 */
#include "core/SetCanvasScale.h"

#include "core/GameCore.h"
#include "platform/os/Log.h"
#include "platform/ui/CanvasScaler.h"

void SetCanvasScale::CheckScreenScale() {
    ::GameCore* hub = GameCore.Get();
    if (!hub) {
        tw::Log::Error("<color=red>Assign GameCore</color>");
        return;
    }
    // Must come before Device is read below.
    hub->CheckDevice();
    tw::CanvasScaler* scaler = Scaler.Get();
    if (!scaler) {
        tw::Log::Error("<color=red>Assign Scaler</color>");
        return;
    }
    scaler->MatchWidthOrHeight = hub->Device == ::GameCore::TypeOfDevice::Iphone ? 0.0f : 1.0f;
}

void SetCanvasScale::Reflect(tw::TypeBuilder<SetCanvasScale>& type) {
    type.Base<CoreObject>()
        .Field("Scaler", &SetCanvasScale::Scaler)
        .Required()
        .Method("CheckScreenScale", &SetCanvasScale::CheckScreenScale);
}

TW_REGISTER_COMPONENT(SetCanvasScale)

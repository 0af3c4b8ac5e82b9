/*
 * Switches a camera's clear mode whenever the overlay state changes: a solid colour while the
 * settings overlay is current, depth only for any other. CheckState runs only on that event, so
 * the camera keeps its authored mode until the first change.
 */
#include "theming/ChangeDepthInSettings.h"

#include "core/StateController.h"
#include "platform/os/Log.h"
#include "platform/render/Camera.h"

void ChangeDepthInSettings::PreInit() {
    if (!_state) return;
    _state->OverlayStateChanged.Subscribe(this, &ChangeDepthInSettings::CheckState);
    // Finish unsubscribes through this copy, so reassigning _state does not leave the old
    // controller subscribed.
    _subscribed = _state;
}

void ChangeDepthInSettings::Finish() {
    if (_subscribed) _subscribed->OverlayStateChanged.Unsubscribe(this, &ChangeDepthInSettings::CheckState);
    _subscribed = {};
}

void ChangeDepthInSettings::CheckState() {
    tw::Camera* cam = _cam.Get();
    const StateController* state = _state.Get();
    if (!cam || !state) return;
    if (state->CurrentOverlayState == state->SettingsState) {
        tw::Log::Info("SET TO SOLID COLOR");
        cam->Clear = tw::Camera::ClearMode::SolidColor;
        cam->BackgroundColor = Color.ToVec4();
    } else {
        // A depth-only clear keeps the colours already drawn beneath this camera, so
        // BackgroundColor can stay as it was.
        cam->Clear = tw::Camera::ClearMode::DepthOnly;
    }
}

void ChangeDepthInSettings::Reflect(tw::TypeBuilder<ChangeDepthInSettings>& type) {
    type.Base<CoreObject>()
        .Field("_state", &ChangeDepthInSettings::_state)
        .Field("_cam", &ChangeDepthInSettings::_cam)
        .Field("Color", &ChangeDepthInSettings::Color);
}

TW_REGISTER_COMPONENT(ChangeDepthInSettings)

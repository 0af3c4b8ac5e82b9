/*
 * Copies FocusOnLevel's Awayness into T on each core update; without a focuser, T keeps its last
 * value.
 */
#include "navigation/CameraFocusEase.h"

#include "navigation/FocusOnLevel.h"

void CameraFocusEase::CoreUpdate() {
    if (const FocusOnLevel* focus = CamFocuser.Get()) T = focus->Awayness;
}

void CameraFocusEase::Reflect(tw::TypeBuilder<CameraFocusEase>& type) {
    type.Base<LiveCoreObject>().Field("CamFocuser", &CameraFocusEase::CamFocuser);
}

TW_REGISTER_COMPONENT(CameraFocusEase)

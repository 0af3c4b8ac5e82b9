/*
 * Exposes one camera framing's values to reflection and has no behaviour of its own. FocusOnLevel
 * eases towards these values; TromPosEase serves the dolly, the width and the camera's x and y.
 */
#include "navigation/CameraFocusProperties.h"

void CameraFocusProperties::Reflect(tw::TypeBuilder<CameraFocusProperties>& type) {
    type.Field("MainRot", &CameraFocusProperties::MainRot)
        .Field("MainRotEase", &CameraFocusProperties::MainRotEase)
        .Field("OrientRot", &CameraFocusProperties::OrientRot)
        .Field("OrientRotEase", &CameraFocusProperties::OrientRotEase)
        .Field("TrombonePos", &CameraFocusProperties::TrombonePos)
        .Field("TromPosEase", &CameraFocusProperties::TromPosEase)
        .Field("CamPos", &CameraFocusProperties::CamPos)
        .Field("Width", &CameraFocusProperties::Width);
}

TW_REGISTER_COMPONENT(CameraFocusProperties)

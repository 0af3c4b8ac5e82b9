/*
 * Sets the camera node's local rotation from the joystick on each core update, replacing any
 * rotation set elsewhere.
 */
#include "navigation/CameraTrackBallEffect.h"

#include "input/MoveableSquareJoystick.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"

void CameraTrackBallEffect::CoreUpdate() {
    if (!MSJ || !Cam) return;
    _input = glm::clamp(MSJ->Output, glm::vec2(-1.0f), glm::vec2(1.0f));
    // With both limits at 10, an input of (0.5, 1) gives (-10, 5, 0) degrees. A centred stick
    // gives no rotation.
    Cam->SetLocalRotation(tw::EulerDegreesToQuat({-MaxXAngle * _input.y, MaxYAngle * _input.x, 0.0f}));
}

void CameraTrackBallEffect::Reflect(tw::TypeBuilder<CameraTrackBallEffect>& type) {
    type.Base<LiveCoreObject>()
        .Field("MSJ", &CameraTrackBallEffect::MSJ)
        .Field("Cam", &CameraTrackBallEffect::Cam)
        .Field("MaxXAngle", &CameraTrackBallEffect::MaxXAngle)
        .Field("MaxYAngle", &CameraTrackBallEffect::MaxYAngle);
}

TW_REGISTER_COMPONENT(CameraTrackBallEffect)

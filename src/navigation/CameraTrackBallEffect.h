#pragma once
#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"

namespace tw {
class Node;
}
class MoveableSquareJoystick;

// Turns the camera with the square joystick: up to MaxXAngle degrees of pitch and MaxYAngle of yaw at
// full deflection.
class CameraTrackBallEffect : public LiveCoreObject {
public:
    tw::Ref<MoveableSquareJoystick> MSJ;  // authored
    tw::Ref<tw::Node> Cam;                // authored
    float MaxXAngle = 10.0f;              // authored, degrees
    float MaxYAngle = 10.0f;              // authored, degrees

    void CoreUpdate() override;

    static void Reflect(tw::TypeBuilder<CameraTrackBallEffect>& type);

private:
    glm::vec2 _input{0.0f};
};

#pragma once
#include <glm/glm.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// One framing of the camera rig (the row of levels, or one level up close), authored on its own node.
class CameraFocusProperties : public tw::Component {
public:
    glm::vec3 MainRot{0.0f};  // Euler degrees
    tw::AnimationCurve MainRotEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec3 OrientRot{0.0f};  // Euler degrees
    tw::AnimationCurve OrientRotEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec3 TrombonePos{0.0f, 0.0f, -10.0f};
    tw::AnimationCurve TromPosEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec3 CamPos{0.0f};  // x and y used
    // The frame width the dolly zoom holds; same sign as the dolly distance, so the view angle is positive.
    float Width = -1.8f;

    static void Reflect(tw::TypeBuilder<CameraFocusProperties>& type);
};

#pragma once
#include <glm/glm.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class Scroller;
class CameraFocusEase;

// Grows its node from MinScale to MaxScale as the needle centres on a level while the camera shows the
// row: MinScale + (MaxScale − MinScale) × clamp01(Ease(AbsCentredness × T)).
class ScaleViaCentredness : public tw::Component {
public:
    ScaleViaCentredness();

    tw::Ref<::Scroller> Scroller;                                      // authored
    tw::Ref<::CameraFocusEase> CameraFocusEase;                        // authored; without it T is 1
    glm::vec3 MinScale{0.0f};                                          // authored
    glm::vec3 MaxScale{1.0f};                                          // authored
    tw::AnimationCurve Ease = tw::AnimationCurve::Linear(0, 0, 1, 1);  // authored

    static void Reflect(tw::TypeBuilder<ScaleViaCentredness>& type);

protected:
    void Awake() override;
    void Update() override;
};

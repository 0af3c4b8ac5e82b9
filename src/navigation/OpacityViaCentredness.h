#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class CanvasGroup;
}
class GameCore;
class CameraFocusEase;

// Fades its canvas group in as the needle centres on a level, and out as the camera focuses one:
// alpha = CenteringEase(AbsCentredness) × FocusEase(CamFocus.T).
class OpacityViaCentredness : public tw::Component {
public:
    OpacityViaCentredness();

    tw::Ref<::GameCore> GameCore;       // authored: reaches the carousel
    tw::Ref<CameraFocusEase> CamFocus;  // authored; without it T is 1
    tw::AnimationCurve CenteringEase = tw::AnimationCurve::Linear(0, 0, 1, 1);  // authored
    tw::AnimationCurve FocusEase = tw::AnimationCurve::Linear(0, 0, 1, 1);      // authored

    static void Reflect(tw::TypeBuilder<OpacityViaCentredness>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    tw::Ref<tw::CanvasGroup> _group;
};

#pragma once
#include <glm/glm.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class RectTransform;
}
class Scroller;

// Slides its rect by Offset (canvas units) as the needle centres on a level:
// initial + Offset × clamp01(Ease(AbsCentredness)).
class PositionViaCentredness : public tw::Component {
public:
    PositionViaCentredness();

    tw::Ref<::Scroller> Scroller;                                      // authored
    glm::vec2 Offset{0.0f};                                            // authored, canvas units
    tw::AnimationCurve Ease = tw::AnimationCurve::Linear(0, 0, 1, 1);  // authored

    static void Reflect(tw::TypeBuilder<PositionViaCentredness>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    tw::Ref<tw::RectTransform> _rect;
    glm::vec2 _initialPosition{0.0f};
};

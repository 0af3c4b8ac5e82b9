#pragma once
#include <glm/glm.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// While Active, breathes its node's scale from its starting scale towards that plus Axis × WorldScaler,
// on a sine of game time, and keeps its world rotation at zero.
class OscillateTransformScale : public tw::Component {
public:
    OscillateTransformScale();

    float WorldScaler = 1000.0f;
    glm::vec3 Axis{1.0f};
    tw::AnimationCurve Ease = tw::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float Speed = 1.0f;  // cycles per second
    bool Active = true;

    void Oscillate(bool oscillate) { Active = oscillate; }

    static void Reflect(tw::TypeBuilder<OscillateTransformScale>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    glm::vec3 _from{1.0f}, _to{1.0f};
};

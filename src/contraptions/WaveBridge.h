#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "level/SceneObject.h"

namespace tw {
class RigidBody;
}
class InputSource;

// A bridge of steps riding a travelling sine: every physics step, step i sits at its rest position
// raised by sin(CurveDensity · XVal · i + phase) / flatness. The phase advances at PhaseSpeed radians per
// second (times the source's output unless Auto; with ReverseOnHold the output maps 0..1 onto −1..1) and
// keeps growing for the life of the level. CurveHeight 0..1 sets the amplitude, 1/500 to 10 units.
class WaveBridge : public SceneObject {
public:
    float XVal = 0.0f;
    float CurveDensity = 0.5f;  // radians of phase per unit of wave coordinate
    float CurveHeight = 1.0f;
    float PhaseSpeed = 2.0f;  // radians per second at full input
    bool Auto = false;
    bool ReverseOnHold = false;
    tw::Ref<::InputSource> InputSource;
    std::vector<tw::Ref<tw::RigidBody>> StepRBs;

    void Prepare() override;
    void Activate() override;
    void CommenceFixedUpdate() override;

    static float MagicY(float x, float density, float flatness, float phase);
    float CurveFlatness() const { return _curveFlatness; }
    float Phase() const { return _phase; }

    static void Reflect(tw::TypeBuilder<WaveBridge>& type);

private:
    std::vector<glm::vec3> _startPositions;
    int _stepCount = 0;
    float _curveFlatness = 500.0f;
    float _phase = 0.0f;
};

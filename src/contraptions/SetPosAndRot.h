#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level/SceneObject.h"

namespace tw {
class RigidBody;
}
class InputSource;

// A part that slides and turns at once, each axis from its own source (a missing one counts as 0), or
// turns on its own with AutoRotate. It moves only a rigid body on its node: rest pose (world) + half
// the per-axis distances, and the rest rotation turned by the per-axis Euler angles (z, then x, then y;
// in the world's frame with GlobalSpace) or by the accumulated automatic turn about AxisOfRotation.
// With ReverseRot off a positive speed turns by a negative angle. The accumulated turn is kept for the
// life of the level, across activations.
class SetPosAndRot : public SceneObject {
public:
    bool ChangePosition = false;
    bool Local = true;
    float XDistance = 0.0f, YDistance = 0.0f, ZDistance = 0.0f;  // metres at output 1
    tw::Ref<InputSource> XMovInput, YMovInput, ZMovInput;
    bool ChangeRotation = false;
    bool GlobalSpace = false;
    bool AutoRotate = false;
    float RotationSpeed = 0.0f;  // degrees per second at FixedInput 1
    glm::vec3 AxisOfRotation{0.0f, 0.0f, 1.0f};
    bool ReverseRot = false;
    float XAngle = 0.0f, YAngle = 0.0f, ZAngle = 0.0f;  // degrees at output 1
    tw::Ref<InputSource> FixedInput;
    tw::Ref<InputSource> XRotInput, YRotInput, ZRotInput;

    void Prepare() override;
    void CommenceFixedUpdate() override;

    // The step's targets, kept for inspection (also computed without a body).
    const glm::vec3& TargetPosition() const { return _targetPos; }
    const glm::quat& TargetRotation() const { return _targetRotQuat; }
    float Angle() const { return _angle; }

    static void Reflect(tw::TypeBuilder<SetPosAndRot>& type);

private:
    glm::vec3 _initialPos{0.0f};
    glm::quat _initRot{1.0f, 0.0f, 0.0f, 0.0f};
    float _rate = 0.0f;  // degrees, never wrapped
    float _angularVel = 0.0f, _angle = 0.0f;
    float _xP = 0.0f, _yP = 0.0f, _zP = 0.0f, _xR = 0.0f, _yR = 0.0f, _zR = 0.0f;
    glm::vec3 _offset{0.0f}, _disp{0.0f}, _targetPos{0.0f};
    glm::quat _offsetRot{1.0f, 0.0f, 0.0f, 0.0f}, _targetRotQuat{1.0f, 0.0f, 0.0f, 0.0f};
    tw::Ref<tw::RigidBody> _rb;
    bool _physical = false;
    float _downscaler = 1.0f;
    float _rotDirection = -1.0f;
};

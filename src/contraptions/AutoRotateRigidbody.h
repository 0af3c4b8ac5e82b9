#pragma once
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "level/SceneObject.h"
#include "platform/reflect/FieldCodec.h"

namespace tw {
class RigidBody;
}
class InputSource;

// A rotating arm: every physics step turns its body about AxisOfRotation (in the body's own frame) by
// the step's angle, through move-rotation, so a kinematic arm sweeps the ball along. Auto turns at Speed
// times the constant signal, TurnOnHold at Speed times the finger-driven one, ReverseOnHold at full
// constant speed turned backward below the finger signal's middle and forward above it. With Reverse off
// a positive speed turns by a negative angle about the axis. Gravity is switched off on the body.
class AutoRotateRigidbody : public SceneObject {
public:
    enum class InputMode : int { Auto = 0, TurnOnHold = 1, ReverseOnHold = 2 };

    float Speed = 0.0f;  // degrees per second at full input
    glm::vec3 AxisOfRotation{0.0f, 0.0f, 1.0f};
    tw::Ref<::InputSource> FixedInput;
    tw::Ref<::InputSource> InputSource;
    bool Reverse = false;
    InputMode Mode = InputMode::Auto;
    tw::Ref<tw::RigidBody> Parent;  // optional: the body to ride on
    bool LockToParent = false;
    float angularVelocity = 0.0f;  // degrees per second used in the last step

    void Prepare() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<AutoRotateRigidbody>& type);
    friend std::span<const tw::EnumName<InputMode>> EnumNamesOf(InputMode);

private:
    float _direction = -1.0f;
    tw::Ref<tw::RigidBody> _rb;
    glm::quat _targetRotQuat{1.0f, 0.0f, 0.0f, 0.0f};
};

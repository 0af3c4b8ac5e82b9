/*
 * Computes a target position and a target rotation from input signals on each fixed step and
 * passes them to the node's body. Prepare captures the rest pose, and both targets are built from
 * it. Position comes from three per-axis outputs; rotation comes either from three angles or from
 * a turn accumulated in _rate. The two halves are switched separately, and without a body the
 * targets are still computed but nothing moves.
 */
#include "contraptions/SetPosAndRot.h"

#include "input/InputSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"

void SetPosAndRot::Prepare() {
    _rb = GetComponent<tw::RigidBody>();
    _rotDirection = ReverseRot ? 1.0f : -1.0f;
    const tw::Node* node = GetNode();
    if (const tw::RigidBody* rb = _rb.Get()) {
        _initRot = rb->Rotation();
        _initialPos = node->Position();
        _downscaler = 0.5f;
        _physical = true;
    } else {
        _initialPos = node->LocalPosition();
        _downscaler = 1.0f;
    }
}

void SetPosAndRot::CommenceFixedUpdate() {
    tw::RigidBody* rb = _physical ? _rb.Get() : nullptr;
    if (ChangePosition) {
        _xP = ::InputSource::OutputOf(XMovInput);
        _yP = ::InputSource::OutputOf(YMovInput);
        _zP = ::InputSource::OutputOf(ZMovInput);
        _offset = {XDistance * _xP, YDistance * _yP, ZDistance * _zP};
        // Uses the node's current rotation, so when the part also turns, its direction of travel
        // turns with it.
        _disp = Local ? GetNode()->Rotation() * _offset : _offset;
        _targetPos = _initialPos + _disp * _downscaler;
        if (rb) rb->MovePosition(_targetPos);
    }
    if (!ChangeRotation) return;
    if (AutoRotate) {
        // At 90 degrees per second, FixedInput 1 and a step of 0.02 s this adds 1.8 degrees; with
        // ReverseRot off, _angle is -1.8 after the first step.
        _angularVel = DeltaTime * RotationSpeed * ::InputSource::OutputOf(FixedInput);
        _rate += _angularVel;
        _angle = _rate * _rotDirection;
        const float length = glm::length(AxisOfRotation);
        // The axis is normalised for angleAxis, and a zero axis gives the identity, so the part
        // keeps its rest rotation.
        _offsetRot = length > 0.0f ? glm::angleAxis(glm::radians(_angle), AxisOfRotation / length)
                                   : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        _targetRotQuat = _initRot * _offsetRot;
    } else {
        _xR = ::InputSource::OutputOf(XRotInput);
        _yR = ::InputSource::OutputOf(YRotInput);
        _zR = ::InputSource::OutputOf(ZRotInput);
        const glm::quat q = tw::EulerDegreesToQuat({XAngle * _xR, YAngle * _yR, ZAngle * _zR});
        // Multiplying on the left turns about the world axes, on the right about the part's own
        // rest axes.
        _targetRotQuat = GlobalSpace ? q * _initRot : _initRot * q;
    }
    if (rb) rb->MoveRotation(_targetRotQuat);
}

void SetPosAndRot::Reflect(tw::TypeBuilder<SetPosAndRot>& type) {
    type.Base<SceneObject>()
        .Field("ChangePosition", &SetPosAndRot::ChangePosition)
        .Field("Local", &SetPosAndRot::Local)
        .Field("XDistance", &SetPosAndRot::XDistance)
        .Field("YDistance", &SetPosAndRot::YDistance)
        .Field("ZDistance", &SetPosAndRot::ZDistance)
        .Field("XMovInput", &SetPosAndRot::XMovInput)
        .Field("YMovInput", &SetPosAndRot::YMovInput)
        .Field("ZMovInput", &SetPosAndRot::ZMovInput)
        .Field("ChangeRotation", &SetPosAndRot::ChangeRotation)
        .Field("GlobalSpace", &SetPosAndRot::GlobalSpace)
        .Field("AutoRotate", &SetPosAndRot::AutoRotate)
        .Field("RotationSpeed", &SetPosAndRot::RotationSpeed)
        .Field("AxisOfRotation", &SetPosAndRot::AxisOfRotation)
        .Field("ReverseRot", &SetPosAndRot::ReverseRot)
        .Field("XAngle", &SetPosAndRot::XAngle)
        .Field("YAngle", &SetPosAndRot::YAngle)
        .Field("ZAngle", &SetPosAndRot::ZAngle)
        .Field("FixedInput", &SetPosAndRot::FixedInput)
        .Field("XRotInput", &SetPosAndRot::XRotInput)
        .Field("YRotInput", &SetPosAndRot::YRotInput)
        .Field("ZRotInput", &SetPosAndRot::ZRotInput);
}

TW_REGISTER_COMPONENT(SetPosAndRot)

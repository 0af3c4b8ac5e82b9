/*
 * Turns a body or node to an angle set by an input. Prepare records the rest rotations, and
 * CommenceFixedUpdate rebuilds the target from them instead of adding to the last one, so rounding
 * errors don't pile up. The result goes to the node in transform mode, otherwise to the rigid
 * body.
 */
#include "contraptions/SetRot.h"

#include "input/InputSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"

void SetRot::Prepare() {
    SetRigidbody::Prepare();
    if (ReverseDirection) _direction = -1.0f;
    const tw::RigidBody* rb = _rb.Get();
    _startRot = rb ? rb->Rotation() : GetNode()->LocalRotation();
    if (AnchorToParent)
        if (const tw::RigidBody* parent = ParentRb.Get()) _parentStartRot = parent->Rotation();
}

void SetRot::CommenceFixedUpdate() {
    _output = ::InputSource::OutputOf(InputSource);
    tw::RigidBody* rb = _rb.Get();
    const tw::RigidBody* parent = AnchorToParent ? ParentRb.Get() : nullptr;
    if (parent) {
        // The parent's world turn since Prepare: a parent that started at 30 degrees about Z and
        // is now at 50 gives 20 about Z.
        _parentOffset = parent->Rotation() * glm::inverse(_parentStartRot);
        _baseRot = _parentOffset * _startRot;
        if (rb) rb->MovePosition(parent->Position());
    } else {
        _baseRot = _startRot;
    }
    if (Cumulative) _output = ::InputSource::CumulativeOutputOf(InputSource);
    if (_transformMode) {
        const float angle = AngleOfRotation * _direction * _output;
        // The axis is not normalised here: at 90 degrees and output 0.5, (0, 0, 1) gives 45 about
        // Z and (0, 0, 2) gives 90.
        GetNode()->SetLocalRotation(_baseRot * tw::EulerDegreesToQuat(AxisOfRotation * angle));
        return;
    }
    if (!rb) return;
    const float length = glm::length(AxisOfRotation);
    // A zero axis gives the identity, since dividing by its length would yield NaN.
    const glm::quat q = length > 0.0f ? glm::angleAxis(glm::radians(_output * _direction * AngleOfRotation),
                                                       AxisOfRotation / length)
                                      : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat& base = parent ? _baseRot : _startRot;
    // A turn multiplied on the left acts about world axes, one on the right about the body's own.
    rb->MoveRotation(GlobalSpace ? q * base : base * q);
}

void SetRot::Reflect(tw::TypeBuilder<SetRot>& type) {
    type.Base<SetRigidbody>()
        .Field("InputSource", &SetRot::InputSource)
        .Field("AxisOfRotation", &SetRot::AxisOfRotation)
        .Field("AngleOfRotation", &SetRot::AngleOfRotation)
        .Field("ReverseDirection", &SetRot::ReverseDirection)
        .Field("GlobalSpace", &SetRot::GlobalSpace)
        .Field("Cumulative", &SetRot::Cumulative)
        .Field("AnchorToParent", &SetRot::AnchorToParent)
        .Field("ParentRb", &SetRot::ParentRb);
}

TW_REGISTER_COMPONENT(SetRot)

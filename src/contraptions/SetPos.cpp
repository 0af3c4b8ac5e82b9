/*
 * Slides a part away from its rest position by an offset scaled by an input's output. Prepare
 * records the rest position and decides whether the part is physical; the fixed step then follows
 * the matching path. The target is rebuilt from the rest position each step, so no drift builds
 * up.
 */
#include "contraptions/SetPos.h"

#include "input/InputSource.h"
#include "platform/os/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

void SetPos::Prepare() {
    _rb = GetComponent<tw::RigidBody>();
    if (AnchorToParent) {
        if (const tw::RigidBody* parent = Parent.Get())
            _parentInitialPos = parent->Position();
        else
            tw::Log::Error("<color=red>No Parent assigned</color>");
    }
    const tw::Node* node = GetNode();
    _physical = static_cast<bool>(_rb);
    // A body is moved over half the authored distance: the level content is tuned to that.
    _initialPos = _physical ? node->Position() : node->LocalPosition();
    _downscaler = _physical ? 0.5f : 1.0f;
}

void SetPos::CommenceFixedUpdate() {
    const float output = ::InputSource::OutputOf(InputSource);
    tw::Node* node = GetNode();
    if (tw::RigidBody* rb = _physical ? _rb.Get() : nullptr) {
        _basePos = _initialPos;
        if (AnchorToParent)
            if (const tw::RigidBody* parent = Parent.Get())
                _basePos += parent->Position() - _parentInitialPos;
        _offset = AxisOfMovement * MoveRange * output;
        _disp = Local ? node->Rotation() * _offset : _offset;
        // A MoveRange of 4 along a unit axis at output 0.5 gives an offset of 2 and, halved, a
        // travel of 1 metre.
        _targetPosition = _basePos + _disp * _downscaler;
        rb->MovePosition(_targetPosition);
        return;
    }
    // Going on would write the world rest position as a local one.
    if (_physical) return;  // its body is gone
    const float length = glm::length(AxisOfMovement);
    // A near-zero axis gives no travel instead of a division by zero.
    _realAxis = length > 0.00001f ? node->LocalRotation() * (AxisOfMovement / length) : glm::vec3(0.0f);
    node->SetLocalPosition(_initialPos + _realAxis * MoveRange * output);
}

void SetPos::Reflect(tw::TypeBuilder<SetPos>& type) {
    type.Base<SceneObject>()
        .Field("InputSource", &SetPos::InputSource)
        .Field("Local", &SetPos::Local)
        .Field("AxisOfMovement", &SetPos::AxisOfMovement)
        .Field("MoveRange", &SetPos::MoveRange)
        .Field("AnchorToParent", &SetPos::AnchorToParent)
        .Field("Parent", &SetPos::Parent);
}

TW_REGISTER_COMPONENT(SetPos)

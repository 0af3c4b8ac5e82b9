#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "contraptions/SetRigidbody.h"

class InputSource;

// An arm that turns to an angle: every physics step its rotation is the rest rotation turned by
// AngleOfRotation · input about AxisOfRotation (in the body's own frame, or the world's with
// GlobalSpace). Cumulative reads the source's CumulativeOutput, so a beat input keeps it turning. In
// transform mode the axis holds Euler-angle weights for the node's local rotation. AnchorToParent
// carries the rest pose along with ParentRb's turn and position.
class SetRot : public SetRigidbody {
public:
    tw::Ref<::InputSource> InputSource;
    glm::vec3 AxisOfRotation{0.0f, 0.0f, 1.0f};
    float AngleOfRotation = 0.0f;  // degrees at input 1
    bool ReverseDirection = false;
    bool GlobalSpace = false;
    bool Cumulative = false;
    bool AnchorToParent = false;
    tw::Ref<tw::RigidBody> ParentRb;

    void Prepare() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<SetRot>& type);

private:
    float _direction = 1.0f;
    glm::quat _startRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _parentStartRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _parentOffset{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _baseRot{1.0f, 0.0f, 0.0f, 0.0f};
    float _output = 0.0f;
};

#pragma once
#include <glm/glm.hpp>

#include "level/SceneObject.h"

namespace tw {
class RigidBody;
}
class InputSource;

// A slider: every physics step places its part at rest position + AxisOfMovement · MoveRange · Output.
// With a rigid body on the node it moves the body (which then pushes the ball) from its world rest
// position, over half the authored distance, the axis' length scaling the travel and, with Local, the
// axis turned by the node's current rotation; AnchorToParent makes the rest position follow Parent.
// Without a body it sets the node's local position along the unit axis turned by its local rotation.
class SetPos : public SceneObject {
public:
    tw::Ref<::InputSource> InputSource;
    bool Local = true;
    glm::vec3 AxisOfMovement{0.0f, 1.0f, 0.0f};
    float MoveRange = 0.0f;  // metres at output 1
    bool AnchorToParent = false;
    tw::Ref<tw::RigidBody> Parent;

    void Prepare() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<SetPos>& type);

private:
    glm::vec3 _initialPos{0.0f};
    glm::vec3 _parentInitialPos{0.0f};
    glm::vec3 _basePos{0.0f}, _offset{0.0f}, _disp{0.0f}, _targetPosition{0.0f};
    glm::vec3 _realAxis{0.0f};
    tw::Ref<tw::RigidBody> _rb;
    bool _physical = false;
    float _downscaler = 1.0f;
};

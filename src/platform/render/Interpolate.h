#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

// Draws its node (and everything below) between the node's last two fixed-step poses, so a body that
// moves at the physics rate looks smooth at any frame rate. Put it on the node of a moving body (the ball,
// a kinematic slider). Only drawing changes: the node's transform stays what physics made it.
class Interpolate : public Component {
public:
    static void Reflect(TypeBuilder<Interpolate>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tw

#pragma once
#include <glm/glm.hpp>

#include "level/TriggerReactor.h"

class InputSource;

// A pusher pad: while the ball is inside its volume, pushes it along the node's forward axis as it was
// at Prepare. Auto pushes without the finger (with ReverseOnHold the source turns the push from full
// forward at 0 through nothing at 0.5 to full reverse at 1); otherwise it pushes only while the finger is
// held, scaled by the source.
class AddForceInDirection : public TriggerReactor {
public:
    tw::Ref<InputSource> Source;
    bool Auto = false;
    bool ReverseOnHold = false;
    float Force = 0.0f;  // N

    void Prepare() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<AddForceInDirection>& type);

private:
    glm::vec3 _forceDirection{0.0f, 0.0f, 1.0f};
};

#pragma once
#include <glm/glm.hpp>

#include "level/TriggerReactor.h"

namespace tw {
class Node;
}

// Turns the ball's mesh to a set world orientation (Euler degrees) when the ball enters, so it sits
// the right way up in the rocket.
class RocketAnimation_Reorient : public TriggerReactor {
public:
    tw::Ref<tw::Node> BallMesh;
    glm::vec3 Orientation{0.0f};  // Euler degrees: z, then x, then y, about the world axes

    void Entered() override;

    static void Reflect(tw::TypeBuilder<RocketAnimation_Reorient>& type);
};

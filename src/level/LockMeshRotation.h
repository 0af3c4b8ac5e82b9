#pragma once
#include <glm/glm.hpp>

#include "level/SceneObject.h"

// Holds its node's orientation (as it was at activation) while the parent turns, by rewriting the local
// rotation every frame; exact while the parent itself is not rotated (a rolling ball's display mesh).
class LockMeshRotation : public SceneObject {
public:
    glm::vec3 initialRotation{0.0f};  // Euler degrees

    void Activate() override;
    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<LockMeshRotation>& type);
};

#pragma once
#include <glm/glm.hpp>

#include "level/SceneObject.h"

// Follows its parent's position but never turns: every frame its local position is restored and its world
// rotation set to identity.
class LockToWorldUp : public SceneObject {
public:
    void Prepare() override;
    void CommenceUpdate() override;

    static void Reflect(tw::TypeBuilder<LockToWorldUp>& type);

private:
    glm::vec3 _initialPos{0.0f};
};

#pragma once
#include <string>

#include <glm/glm.hpp>

namespace tw {

class Collider;
class RigidBody;

// A contact that began during the last physics step, as seen from one side. Valid only during the
// callback. Velocities are those after the step's contact solve.
struct Collision {
    Collider* ThisCollider = nullptr;
    Collider* Other = nullptr;
    RigidBody* OtherBody = nullptr;    // null for a static collider
    glm::vec3 Point{0.0f};             // world, metres
    glm::vec3 Normal{0.0f};            // world, unit, pointing from Other towards this side
    glm::vec3 RelativeVelocity{0.0f};  // this side's velocity minus the other's at the point, m/s

    // The other collider's node tag ("Ramp", "Untagged", ...).
    const std::string& OtherTag() const;
};

// What a ray cast hit.
struct RaycastHit {
    Collider* Hit = nullptr;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

}  // namespace tw

#pragma once
#include <span>

#include <glm/glm.hpp>

#include "level/SceneObject.h"
#include "platform/reflect/FieldCodec.h"

namespace tw {
class RigidBody;
}

// Holds its body at a fixed orientation every physics step: the world rotation of one degree about the
// chosen world axis (minus one degree with Reverse).
class ReorientRigidbody : public SceneObject {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    Axis Orientation = Axis::X;
    bool Reverse = false;

    void Prepare() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<ReorientRigidbody>& type);
    friend std::span<const tw::EnumName<Axis>> EnumNamesOf(Axis);

private:
    glm::vec3 _axisOfRotation{1.0f, 0.0f, 0.0f};
    tw::Ref<tw::RigidBody> _rigidbody;
};

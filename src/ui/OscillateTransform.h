#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Rocks its node from its starting rotation by up to Angle degrees about Axis, on a sine of game time.
class OscillateTransform : public tw::Component {
public:
    OscillateTransform();

    glm::vec3 Axis{0.0f, 0.0f, 1.0f};
    float Angle = 10.0f;  // degrees
    float Speed = 1.0f;   // cycles per second

    static void Reflect(tw::TypeBuilder<OscillateTransform>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    glm::quat _start{1.0f, 0.0f, 0.0f, 0.0f};
};

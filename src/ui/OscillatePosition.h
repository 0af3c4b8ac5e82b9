#pragma once
#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Sways its node between two offsets from where it started, on a sine of game time.
class OscillatePosition : public tw::Component {
public:
    OscillatePosition();

    glm::vec3 From{0.0f, -10.0f, 0.0f};
    glm::vec3 To{0.0f, 10.0f, 0.0f};
    float Speed = 1.0f;  // cycles per second
    float TimeOffset = 0.0f;

    static void Reflect(tw::TypeBuilder<OscillatePosition>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    glm::vec3 _start{0.0f};
};

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

class Scroller;

// Turns its node with the needle: Needle × Angle × 12 degrees about Axis (the other way when Reverse),
// on top of the rotation it was created with.
class RotateViaCentredness : public tw::Component {
public:
    RotateViaCentredness();

    tw::Ref<::Scroller> Scroller;      // authored
    glm::vec3 Axis{0.0f, 0.0f, 1.0f};  // authored
    float Angle = 360.0f;              // authored, degrees
    bool Reverse = false;              // authored

    static void Reflect(tw::TypeBuilder<RotateViaCentredness>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    glm::quat _initialRot{1.0f, 0.0f, 0.0f, 0.0f};
};

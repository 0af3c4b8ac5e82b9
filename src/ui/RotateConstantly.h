#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace BrassOwl::Animations {

// Turns its node about its own forward axis at a steady rate (a spinning cog, a loading wheel).
class RotateConstantly : public tw::Component {
public:
    RotateConstantly();

    float _rotationSpeed = 90.0f;  // degrees per second

    static void Reflect(tw::TypeBuilder<RotateConstantly>& type);

protected:
    void Update() override;
};

}  // namespace BrassOwl::Animations

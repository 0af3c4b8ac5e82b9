#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// A shared phase that advances with game time, for animations that sway in step with one another.
class OscillateValue : public tw::Component {
public:
    OscillateValue();

    float Speed = 1.0f;  // authored: radians of phase per second

    // sin(phase × speedMultiplier + offset).
    float SinValue(float offset, float speedMultiplier) const;
    float Phase() const { return _phase; }

    static void Reflect(tw::TypeBuilder<OscillateValue>& type);

protected:
    void Update() override;

private:
    float _phase = 0.0f;
};

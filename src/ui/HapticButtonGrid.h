#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Lays the haptic test buttons below it out as a 5-wide grid of settings: amplitude 0..1 across in steps
// of 0.25, frequency down in steps of 0.25.
class HapticButtonGrid : public tw::Component {
public:
    static constexpr int Columns = 5;
    static constexpr float Step = 0.25f;

    static void Reflect(tw::TypeBuilder<HapticButtonGrid>& type);

protected:
    void Awake() override;
};

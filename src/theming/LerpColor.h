#pragma once
#include <vector>

#include "platform/anim/Color.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "theming/LevelColourRamp.h"

class Scroller;

// GradientManager's twin for opaque colours: one per level on the carousel's grooves, every alpha 1,
// evaluated at the needle every frame.
class LerpColor : public tw::Component {
public:
    tw::Ref<Scroller> LevelSwiper;   // authored: the carousel
    std::vector<tw::Color> Colours;  // authored: one per level
    tw::Color LerpedColor = tw::Color::White;

    LerpColor() : tw::Component(tw::TickUpdate) {}
    const LevelColourRamp& Gradient() const { return _gradient; }

    static void Reflect(tw::TypeBuilder<LerpColor>& type);

protected:
    void OnEnable() override;
    void Update() override;

private:
    LevelColourRamp _gradient;
};

#pragma once
#include <vector>

#include "platform/anim/Color.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "theming/LevelColourRamp.h"

class Scroller;

// The menus' colour: one colour per level laid on the carousel's grooves, evaluated at the needle every
// frame, so that between two levels it blends their colours and on a groove it is that level's own.
// UI images and texts read LerpedColor.
class GradientManager : public tw::Component {
public:
    tw::Ref<Scroller> LevelSwiper;    // authored: the carousel
    std::vector<tw::Color> ColoursA;  // authored: one per level, alpha included
    tw::Color LerpedColor = tw::Color::White;

    GradientManager() : tw::Component(tw::TickUpdate) {}
    const LevelColourRamp& LowerGradient() const { return _lowerGradient; }

    static void Reflect(tw::TypeBuilder<GradientManager>& type);

protected:
    void OnEnable() override;
    void Update() override;

private:
    LevelColourRamp _lowerGradient;
};

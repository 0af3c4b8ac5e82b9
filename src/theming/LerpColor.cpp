#include "theming/LerpColor.h"

#include "navigation/Scroller.h"

void LerpColor::OnEnable() {
    _gradient.BuildOn(LevelSwiper.Get(), Colours, true);
}

void LerpColor::Update() {
    LerpedColor = _gradient.AtNeedle(LevelSwiper.Get(), Colours, true, LerpedColor);
}

void LerpColor::Reflect(tw::TypeBuilder<LerpColor>& type) {
    type.Field("LevelSwiper", &LerpColor::LevelSwiper)
        .Field("Colours", &LerpColor::Colours)
        .PerLevel()
        .Field("LerpedColor", &LerpColor::LerpedColor);
}

TW_REGISTER_COMPONENT(LerpColor)

#include "theming/GradientManager.h"

#include "navigation/Scroller.h"

void GradientManager::OnEnable() {
    _lowerGradient.BuildOn(LevelSwiper.Get(), ColoursA, false);
}

void GradientManager::Update() {
    LerpedColor = _lowerGradient.AtNeedle(LevelSwiper.Get(), ColoursA, false, LerpedColor);
}

void GradientManager::Reflect(tw::TypeBuilder<GradientManager>& type) {
    type.Field("LevelSwiper", &GradientManager::LevelSwiper)
        .Field("ColoursA", &GradientManager::ColoursA)
        .PerLevel()
        .Field("LerpedColor", &GradientManager::LerpedColor);
}

TW_REGISTER_COMPONENT(GradientManager)

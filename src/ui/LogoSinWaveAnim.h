#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class RectTransform;
}
class OscillateValue;

// A wave running along a row of rects (the title's letters), in step with a shared oscillator.
class LogoSinWaveAnim : public tw::Component {
public:
    LogoSinWaveAnim();

    tw::Ref<OscillateValue> Oscillator;
    std::vector<tw::Ref<tw::RectTransform>> Rects;
    float Var1 = 1.0f;   // phase step between rects, times Offset
    float Var2 = 10.0f;  // height of the wave, canvas units
    float SpeedMultiplier = 1.0f;
    float Offset = 1.0f;

    static void Reflect(tw::TypeBuilder<LogoSinWaveAnim>& type);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<glm::vec2> _initial;
};

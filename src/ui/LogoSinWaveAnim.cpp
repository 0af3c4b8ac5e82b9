/*
 * Offsets each rect vertically by a sine of the oscillator's phase plus a share that grows with
 * its index. Awake must record the rest positions first.
 */
#include "ui/LogoSinWaveAnim.h"

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "ui/OscillateValue.h"

LogoSinWaveAnim::LogoSinWaveAnim() : tw::Component(tw::TickLateUpdate) {}

void LogoSinWaveAnim::Awake() {
    _initial.clear();
    // An empty entry still gets a value, so both lists keep matching indices.
    for (const auto& rect : Rects)
        _initial.push_back(rect ? rect->AnchoredPosition : glm::vec2(0.0f));
}

void LogoSinWaveAnim::LateUpdate() {
    const OscillateValue* oscillator = Oscillator.Get();
    if (!oscillator) return;
    // Adds to the rest position, not the current one, so offsets never pile up. With Var2 at 10 a
    // rect stays within 10 units of rest.
    for (size_t i = 0; i < Rects.size() && i < _initial.size(); ++i)
        if (tw::RectTransform* rect = Rects[i].Get())
            rect->AnchoredPosition =
                _initial[i] + glm::vec2(0.0f, std::sin(Offset * static_cast<float>(i) * Var1 +
                                                       SpeedMultiplier * oscillator->Phase()) *
                                                  Var2);
}

void LogoSinWaveAnim::Reflect(tw::TypeBuilder<LogoSinWaveAnim>& type) {
    type.Field("Oscillator", &LogoSinWaveAnim::Oscillator)
        .Field("Rects", &LogoSinWaveAnim::Rects)
        .Field("Var1", &LogoSinWaveAnim::Var1)
        .Field("Var2", &LogoSinWaveAnim::Var2)
        .Field("SpeedMultiplier", &LogoSinWaveAnim::SpeedMultiplier)
        .Field("Offset", &LogoSinWaveAnim::Offset);
}

TW_REGISTER_COMPONENT(LogoSinWaveAnim)

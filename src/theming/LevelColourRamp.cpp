#include "theming/LevelColourRamp.h"

#include <algorithm>
#include <cmath>

#include "navigation/Scroller.h"

void LevelColourRamp::BuildOn(const Scroller* carousel, std::span<const tw::Color> colours, bool opaque) {
    if (carousel) Build(carousel->Grooves, colours, opaque);
}

tw::Color LevelColourRamp::AtNeedle(const Scroller* carousel, std::span<const tw::Color> colours, bool opaque,
                                    tw::Color fallback) {
    if (!carousel) return fallback;
    if (Empty()) BuildOn(carousel, colours, opaque);
    return Empty() ? fallback : Evaluate(carousel->Needle);
}

void LevelColourRamp::Build(std::span<const float> grooves, std::span<const tw::Color> colours, bool opaque) {
    _keys.clear();
    const size_t n = std::min(grooves.size(), colours.size());
    _keys.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        tw::Color c = colours[i];
        if (opaque) c.a = 1.0f;
        _keys.push_back({grooves[i], c});
    }
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.at < b.at; });
}

tw::Color LevelColourRamp::Evaluate(float needle) const {
    if (_keys.empty()) return tw::Color::White;
    if (std::isnan(needle) || needle <= _keys.front().at) return _keys.front().colour;
    if (needle >= _keys.back().at) return _keys.back().colour;
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), needle, [](float v, const Key& k) { return v < k.at; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float t = b.at > a.at ? (needle - a.at) / (b.at - a.at) : 1.0f;
    return tw::Color(a.colour.r + (b.colour.r - a.colour.r) * t, a.colour.g + (b.colour.g - a.colour.g) * t,
                     a.colour.b + (b.colour.b - a.colour.b) * t, a.colour.a + (b.colour.a - a.colour.a) * t);
}

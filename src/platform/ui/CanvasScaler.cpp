/*
 * Works out a canvas's scale from the size of its view, falling back to 1 when a setting or size
 * it needs is not positive.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace tw {

float CanvasScaler::ComputeScale(float w, float h) const {
    if (UiScaleMode == ScaleMode::ConstantPixelSize) return ScaleFactor > 0.0f ? ScaleFactor : 1.0f;
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || w <= 0.0f || h <= 0.0f) return 1.0f;
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // At 1600 x 600 against a reference of 800 x 600 the logarithms are 1 and 0; match 0.5 gives
    // 2^0.5, about 1.41, where a plain average would give 1.5.
    const float logW = std::log2(w / ReferenceResolution.x);
    const float logH = std::log2(h / ReferenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) {
    type.Field("UiScaleMode", &CanvasScaler::UiScaleMode)
        .Field("ScaleFactor", &CanvasScaler::ScaleFactor)
        .Field("ReferenceResolution", &CanvasScaler::ReferenceResolution)
        .Field("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight)
        .Field("DynamicPixelsPerUnit", &CanvasScaler::DynamicPixelsPerUnit);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::CanvasScaler)

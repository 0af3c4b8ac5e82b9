#pragma once
#include <span>

#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

// How many screen pixels one canvas unit takes, on the canvas's node. ScaleWithScreenSize lays a screen
// out for ReferenceResolution and scales it to the real screen: MatchWidthOrHeight 0 keeps the width in
// proportion, 1 the height, between them a blend (taken in logarithms, as engines do, so that 0.5 is the
// geometric mean). World-space canvases draw text DynamicPixelsPerUnit pixels per unit.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode UiScaleMode = ScaleMode::ConstantPixelSize;
    float ScaleFactor = 1.0f;
    glm::vec2 ReferenceResolution{800.0f, 600.0f};
    float MatchWidthOrHeight = 0.0f;
    float DynamicPixelsPerUnit = 1.0f;

    // The scale for a screen of that many pixels.
    float ComputeScale(float screenWidth, float screenHeight) const;

    static void Reflect(TypeBuilder<CanvasScaler>& type);
};

inline std::span<const EnumName<CanvasScaler::ScaleMode>> EnumNamesOf(CanvasScaler::ScaleMode) {
    static constexpr EnumName<CanvasScaler::ScaleMode> names[] = {
        {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
    return names;
}

}  // namespace tw

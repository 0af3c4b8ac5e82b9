#pragma once
#include <span>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

// How a camera's picture is finished, authored on the camera's node or a parent of it (one layer for
// cameras that take turns). Anti-aliasing is multisampling where the renderer has samples to spend
// (Renderer::SetSamples), else an edge filter over the picture. The quality picks the light: High casts
// shadows from the key light and spreads the glow of emissive surfaces (bloom); Low does neither, for
// machines that cannot afford them. A camera without a layer draws at high quality, anti-aliased.
class PostProcessLayer : public Component {
public:
    enum class QualityLevel { Low = 0, High = 1 };

    bool AntiAliasing = true;
    QualityLevel Quality = QualityLevel::High;

    static void Reflect(TypeBuilder<PostProcessLayer>& type);
};

inline std::span<const EnumName<PostProcessLayer::QualityLevel>> EnumNamesOf(PostProcessLayer::QualityLevel) {
    static constexpr EnumName<PostProcessLayer::QualityLevel> names[] = {
        {PostProcessLayer::QualityLevel::Low, "Low"}, {PostProcessLayer::QualityLevel::High, "High"}};
    return names;
}

}  // namespace tw

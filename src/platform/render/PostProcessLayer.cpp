/*
 * Registers the component and describes its two settings, by name and member, to reflection.
 */
#include "platform/render/PostProcessLayer.h"

namespace tw {

void PostProcessLayer::Reflect(TypeBuilder<PostProcessLayer>& type) {
    type.Field("AntiAliasing", &PostProcessLayer::AntiAliasing).Field("Quality", &PostProcessLayer::Quality);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::PostProcessLayer)

/*
 * Registers the raycaster with no fields; its presence and enabled state carry the meaning.
 */
#include "platform/ui/GraphicRaycaster.h"

namespace tw {

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>&) {}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::GraphicRaycaster)

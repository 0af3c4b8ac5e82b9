/*
 * Reflects the colour and the raycast switch on top of CanvasRenderer's own fields.
 */
#include "platform/ui/Graphic.h"

namespace tw {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Base<CanvasRenderer>()
        .Field("Color", &Graphic::Color)
        .Field("RaycastTarget", &Graphic::RaycastTarget);
}

}  // namespace tw

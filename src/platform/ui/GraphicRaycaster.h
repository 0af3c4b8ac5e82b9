#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

// On a canvas's node: while enabled, the canvas receives touches (its raycast targets can be pressed).
// A canvas without one, or with it disabled, lets every touch through.
class GraphicRaycaster : public Component {
public:
    static void Reflect(TypeBuilder<GraphicRaycaster>& type);
};

}  // namespace tw

#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

// Fades and switches a whole subtree of UI: Alpha multiplies every element below (groups nest
// multiplicatively unless IgnoreParentGroups); BlocksRaycasts false lets touches pass through the subtree;
// Interactable false stops its buttons.
class CanvasGroup : public Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    static void Reflect(TypeBuilder<CanvasGroup>& type);
};

}  // namespace tw

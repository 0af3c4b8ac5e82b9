#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Shows or hides its own node.
class FlagLabel : public tw::Component {
public:
    void ToggleFlag(bool visible);

    static void Reflect(tw::TypeBuilder<FlagLabel>& type);
};

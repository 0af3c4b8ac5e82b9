#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Marks a spawn location: its node's position, shown by the renderer on its node.
class SpawnPoint : public tw::Component {
public:
    static void Reflect(tw::TypeBuilder<SpawnPoint>&) {}
};

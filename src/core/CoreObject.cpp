/*
 * Registers the core object types for reflection. Each derived type names the one above it as its
 * base, so the GameCore field is declared only once.
 */
#include "core/CoreObject.h"

#include "core/GameCore.h"
#include "core/LateLiveCoreObject.h"

void CoreObject::Reflect(tw::TypeBuilder<CoreObject>& type) {
    type.Field("GameCore", &CoreObject::GameCore);
}
void LiveCoreObject::Reflect(tw::TypeBuilder<LiveCoreObject>& type) {
    type.Base<CoreObject>();
}
void LateLiveCoreObject::Reflect(tw::TypeBuilder<LateLiveCoreObject>& type) {
    type.Base<LiveCoreObject>();
}

TW_REGISTER_COMPONENT(CoreObject)
TW_REGISTER_COMPONENT(LiveCoreObject)
TW_REGISTER_COMPONENT(LateLiveCoreObject)

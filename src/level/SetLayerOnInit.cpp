/*
 * Sets the authored layer during Init, before the hub prepares or activates the level.
 */
#include "level/SetLayerOnInit.h"

#include "platform/scene/Node.h"

void SetLayerOnInit::Init() {
    GetNode()->SetLayer(Layer);
}

void SetLayerOnInit::Reflect(tw::TypeBuilder<SetLayerOnInit>& type) {
    type.Base<SceneObject>().Field("Layer", &SetLayerOnInit::Layer);
}

TW_REGISTER_COMPONENT(SetLayerOnInit)

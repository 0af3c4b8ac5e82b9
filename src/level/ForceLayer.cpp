/*
 * Hands the authored layer number to its own node whenever Prepare runs.
 */
#include "level/ForceLayer.h"

#include "platform/scene/Node.h"

void ForceLayer::Prepare() {
    GetNode()->SetLayer(Layer);
}

void ForceLayer::Reflect(tw::TypeBuilder<ForceLayer>& type) {
    type.Base<SceneObject>().Field("Layer", &ForceLayer::Layer);
}

TW_REGISTER_COMPONENT(ForceLayer)

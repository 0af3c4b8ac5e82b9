/*
 * Switches the two renderers of a slot light as one and remembers the state, even when either
 * renderer is not set.
 */
#include "results/SlotLight.h"

#include "platform/render/MeshRenderer.h"

void SlotLight::Switch(bool on) {
    _on = on;
    if (LightRenderer) LightRenderer->SetEnabled(on);
    if (HoleRenderer) HoleRenderer->SetEnabled(on);
}

void SlotLight::Reflect(tw::TypeBuilder<SlotLight>& type) {
    type.Base<SceneObject>()
        .Field("LightRenderer", &SlotLight::LightRenderer)
        .Field("HoleRenderer", &SlotLight::HoleRenderer);
}

TW_REGISTER_COMPONENT(SlotLight)

/*
 * Sets On to true and Onness to 1 at each activation.
 */
#include "level/Power.h"

void Power::Activate() {
    On = true;
    Onness = 1.0f;
}

void Power::Reflect(tw::TypeBuilder<Power>& type) {
    type.Base<SceneObject>().Field("Onness", &Power::Onness);
}

TW_REGISTER_COMPONENT(Power)

/*
 * Registers both base types; neither reflects fields, and Interactable names SceneObject as its
 * base.
 */
#include "level/SceneObject.h"

#include "level/Interactable.h"

void SceneObject::Reflect(tw::TypeBuilder<SceneObject>&) {}
void Interactable::Reflect(tw::TypeBuilder<Interactable>& type) {
    type.Base<SceneObject>();
}

TW_REGISTER_COMPONENT(SceneObject)
TW_REGISTER_COMPONENT(Interactable)

/*
 * Collects the colliders once in Prepare and afterwards switches that stored list as a whole.
 * Before Prepare the list is empty, so activating a zone changes nothing.
 */
#include "level/LevelZone.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"

void LevelZone::Prepare() {
    _colliders.clear();
    std::vector<tw::Collider*> found;
    for (const auto& ref : ColliderObjs)
        if (const tw::Node* n = ref.Get()) n->GetComponentsInChildren(found, true);
    for (tw::Collider* c : found)
        _colliders.emplace_back(c);
    // Must follow the collection above, since it works on the stored list rather than on
    // ColliderObjs.
    ToggleObjects(false);
}

void LevelZone::ToggleObjects(bool state) {
    for (const auto& ref : _colliders)
        if (tw::Collider* c = ref.Get()) c->SetColliderEnabled(state);
}

void LevelZone::Reflect(tw::TypeBuilder<LevelZone>& type) {
    type.Base<SceneObject>()
        .Field("ZoneNumber", &LevelZone::ZoneNumber)
        .Field("ColliderObjs", &LevelZone::ColliderObjs)
        .Method("ActivateZone", &LevelZone::ActivateZone)
        .Method("DeactivateZone", &LevelZone::DeactivateZone);
}

TW_REGISTER_COMPONENT(LevelZone)

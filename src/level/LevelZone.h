#pragma once
#include <vector>

#include "level/SceneObject.h"

namespace tw {
class Collider;
class Node;
}  // namespace tw

// A set of colliders switched on and off together: every collider on the ColliderObjs nodes and below
// them, inactive ones included. All start off (from Prepare) until the level's controller picks a zone.
class LevelZone : public SceneObject {
public:
    int ZoneNumber = 0;
    std::vector<tw::Ref<tw::Node>> ColliderObjs;

    void Prepare() override;
    void ActivateZone() { ToggleObjects(true); }
    void DeactivateZone() { ToggleObjects(false); }
    void ToggleObjects(bool state);

    static void Reflect(tw::TypeBuilder<LevelZone>& type);

private:
    std::vector<tw::Ref<tw::Collider>> _colliders;
};

#pragma once
#include <vector>

#include "level/SceneObject.h"

class ColliderController;
class SpawnPoint;

// Puts the ball at a chosen spawn point on demand (buttons, the capture tool, and on a desktop the
// arrow keys to choose and S to respawn). Outside solo play its node and markers are hidden.
class SpawnControls : public SceneObject {
public:
    tw::Ref<::ColliderController> ColliderController;
    std::vector<tw::Ref<SpawnPoint>> SpawnLocations;  // below the controls' node, found at Prepare

    void Prepare() override;
    void Activate() override;
    void CommenceUpdate() override;
    void CycleRight();
    void CycleLeft();
    void RespawnBall();
    void ToggleSpawnVisibility();
    void SetSpawnVisibility(bool visible);

    int ActiveSpawn() const { return _activeSpawn; }

    static void Reflect(tw::TypeBuilder<SpawnControls>& type);

private:
    int _activeSpawn = 0;
};

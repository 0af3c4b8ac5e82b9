#pragma once
#include <vector>

#include "level/SceneObject.h"

namespace tw {
class Node;
}

// Switches a level's display between its textured meshes, its colliders and its trigger volumes (the
// capture tool's mesh-layer buttons). Each search rebuilds the three lists from the manager's node down.
class MeshManager : public SceneObject {
public:
    bool HideOnPlay = false;
    bool ShowMeshes = true;
    bool ShowColliders = false;
    bool ShowTriggers = false;
    std::vector<tw::Ref<tw::Node>> Meshes;     // a renderer, no collider
    std::vector<tw::Ref<tw::Node>> Colliders;  // a renderer and a collider, no trigger zone
    std::vector<tw::Ref<tw::Node>> Triggers;   // a renderer, a collider and a trigger zone

    void Activate() override;
    void FindMeshes();
    void SetMeshVisibility(const std::vector<tw::Ref<tw::Node>>& list, bool visible);
    void TexturedMode();
    void MeshMode();
    void ColliderMode();
    void TriggerMode();
    void ToggleMeshes(bool visible);
    void ToggleColliders(bool visible);
    void ToggleTriggers(bool visible);

    static void Reflect(tw::TypeBuilder<MeshManager>& type);

private:
    void Show(bool meshes, bool colliders, bool triggers);
};

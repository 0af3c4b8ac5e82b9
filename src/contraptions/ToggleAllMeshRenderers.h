#pragma once
#include "level/SceneObject.h"

// Flips every mesh renderer on its node and its active descendants (each renderer's own switch is
// inverted): once at activation with HideOnPlay, and whenever scene content changes ToggleMeshes.
class ToggleAllMeshRenderers : public SceneObject {
public:
    bool HideOnPlay = false;
    bool ToggleMeshes = false;

    void Activate() override;
    void CommenceUpdate() override;
    void ToggleRenderersInChildren();

    static void Reflect(tw::TypeBuilder<ToggleAllMeshRenderers>& type);

private:
    bool _initialState = false;
};

/*
 * Inverts the mesh renderers below a node. Activate records ToggleMeshes as a reference, and
 * CommenceUpdate flips the renderers when the flag differs from it.
 */
#include "contraptions/ToggleAllMeshRenderers.h"

#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

void ToggleAllMeshRenderers::Activate() {
    if (HideOnPlay) ToggleRenderersInChildren();
    // A ToggleMeshes authored as true is only the starting value and causes no flip.
    _initialState = ToggleMeshes;
}

void ToggleAllMeshRenderers::CommenceUpdate() {
    if (ToggleMeshes == _initialState) return;
    ToggleRenderersInChildren();
    _initialState = ToggleMeshes;
}

void ToggleAllMeshRenderers::ToggleRenderersInChildren() {
    std::vector<tw::MeshRenderer*> renderers;
    GetNode()->GetComponentsInChildren(renderers, false);
    // Switches are inverted one by one, so a mixed set stays mixed: on, off becomes off, on.
    for (tw::MeshRenderer* r : renderers)
        r->SetEnabled(!r->Enabled());
}

void ToggleAllMeshRenderers::Reflect(tw::TypeBuilder<ToggleAllMeshRenderers>& type) {
    type.Base<SceneObject>()
        .Field("HideOnPlay", &ToggleAllMeshRenderers::HideOnPlay)
        .Field("ToggleMeshes", &ToggleAllMeshRenderers::ToggleMeshes)
        .Method("ToggleRenderersInChildren", &ToggleAllMeshRenderers::ToggleRenderersInChildren);
}

TW_REGISTER_COMPONENT(ToggleAllMeshRenderers)

/*
 * Sorts the rendered nodes into three lists by the components beside the renderer, then switches
 * those renderers. The mode methods search afresh and set all three lists, while the toggles
 * search afresh and set just one. Colliders themselves are not touched, so physics does not depend
 * on the display.
 */
#include "level/MeshManager.h"

#include "level/TriggerZone.h"
#include "platform/os/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

void MeshManager::Activate() {
    // Without HideOnPlay the renderers keep their authored state at activation.
    if (!HideOnPlay) return;
    FindMeshes();
    Show(ShowMeshes, ShowColliders, ShowTriggers);
}

void MeshManager::FindMeshes() {
    // Cleared first: repeated searches would otherwise list the same nodes again and again.
    Meshes.clear();
    Colliders.clear();
    Triggers.clear();
    std::vector<tw::MeshRenderer*> renderers;
    // True includes inactive nodes, so their renderers are switched too.
    GetNode()->GetComponentsInChildren(renderers, true);
    for (tw::MeshRenderer* r : renderers) {
        tw::Node* n = r->GetNode();
        // The collider test comes first: a node with a trigger zone but no collider is listed as a
        // plain mesh. Each renderer's node goes to exactly one list.
        if (!n->GetComponent<tw::Collider>())
            Meshes.emplace_back(n);
        else if (n->GetComponent<TriggerZone>())
            Triggers.emplace_back(n);
        else
            Colliders.emplace_back(n);
    }
}

void MeshManager::SetMeshVisibility(const std::vector<tw::Ref<tw::Node>>& list, bool visible) {
    for (const auto& ref : list)
        if (const tw::Node* n = ref.Get())
            if (auto* r = n->GetComponent<tw::MeshRenderer>()) r->SetEnabled(visible);
}

// Works on the lists as last found, so callers run FindMeshes first.
void MeshManager::Show(bool meshes, bool colliders, bool triggers) {
    SetMeshVisibility(Meshes, meshes);
    SetMeshVisibility(Colliders, colliders);
    SetMeshVisibility(Triggers, triggers);
}

void MeshManager::TexturedMode() {
    tw::Log::Debug("Texture Mode");
    FindMeshes();
    Show(true, false, false);
}

void MeshManager::MeshMode() {
    tw::Log::Debug("Mesh Mode");
    FindMeshes();
    Show(true, false, false);
}

// Trigger volumes are hidden here although they have colliders, because FindMeshes lists them
// apart.
void MeshManager::ColliderMode() {
    tw::Log::Debug("Collider Mode");
    FindMeshes();
    Show(false, true, false);
}

void MeshManager::TriggerMode() {
    tw::Log::Debug("Trigger Mode");
    FindMeshes();
    Show(false, false, true);
}

// The other two lists keep their state: after ColliderMode, ToggleMeshes(true) shows meshes and
// colliders together.
void MeshManager::ToggleMeshes(bool visible) {
    FindMeshes();
    SetMeshVisibility(Meshes, visible);
}

void MeshManager::ToggleColliders(bool visible) {
    FindMeshes();
    SetMeshVisibility(Colliders, visible);
}

void MeshManager::ToggleTriggers(bool visible) {
    FindMeshes();
    SetMeshVisibility(Triggers, visible);
}

void MeshManager::Reflect(tw::TypeBuilder<MeshManager>& type) {
    type.Base<SceneObject>()
        .Field("HideOnPlay", &MeshManager::HideOnPlay)
        .Field("ShowMeshes", &MeshManager::ShowMeshes)
        .Field("ShowColliders", &MeshManager::ShowColliders)
        .Field("ShowTriggers", &MeshManager::ShowTriggers)
        .Method("TexturedMode", &MeshManager::TexturedMode)
        .Method("MeshMode", &MeshManager::MeshMode)
        .Method("ColliderMode", &MeshManager::ColliderMode)
        .Method("TriggerMode", &MeshManager::TriggerMode)
        .Method("ToggleMeshes", &MeshManager::ToggleMeshes)
        .Method("ToggleColliders", &MeshManager::ToggleColliders)
        .Method("ToggleTriggers", &MeshManager::ToggleTriggers);
}

TW_REGISTER_COMPONENT(MeshManager)

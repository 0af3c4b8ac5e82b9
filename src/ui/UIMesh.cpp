/*
 * Switches a list of mesh renderers together with the panel's canvas: off at Init, then on or off
 * after the base Show or Hide has run.
 */
#include "ui/UIMesh.h"

#include "platform/os/Log.h"
#include "platform/render/MeshRenderer.h"

namespace BrassOwl::MenuUI {

void UIMesh::Init() {
    UICanvas::Init();
    ToggleMeshes(false);
}

void UIMesh::Show() {
    UICanvas::Show();
    ToggleMeshes(true);
}

void UIMesh::Hide() {
    UICanvas::Hide();
    ToggleMeshes(false);
}

void UIMesh::ToggleMeshes(bool on) {
    tw::Log::Info(std::string("Toggling UIMesh ") + (on ? "True" : "False"));
    // References that resolve to nothing are skipped, so a list with gaps still switches the rest.
    for (const auto& mesh : Meshes)
        if (tw::MeshRenderer* renderer = mesh.Get()) renderer->SetEnabled(on);
}

void UIMesh::Reflect(tw::TypeBuilder<UIMesh>& type) {
    type.Base<UICanvas>().Field("Meshes", &UIMesh::Meshes);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::UIMesh)

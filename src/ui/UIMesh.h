#pragma once
#include <vector>

#include "ui/UICanvas.h"

namespace tw {
class MeshRenderer;
}

namespace BrassOwl::MenuUI {

// A panel that also shows 3D meshes, switched with it.
class UIMesh : public UICanvas {
public:
    std::vector<tw::Ref<tw::MeshRenderer>> Meshes;

    void Init() override;
    void Show() override;
    void Hide() override;

    static void Reflect(tw::TypeBuilder<UIMesh>& type);

private:
    void ToggleMeshes(bool on);
};

}  // namespace BrassOwl::MenuUI

#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {

class Camera;
class UiMesh;

// A line through points in the world (or in the node's space when UseWorldSpace is off), drawn as a
// ribbon that faces the camera, its width and colour blending from start to end. Drawn by every camera
// whose culling mask has the node's layer, after its meshes.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> Positions;
    float StartWidth = 0.05f;
    float EndWidth = 0.05f;
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f};
    bool UseWorldSpace = true;
    bool Loop = false;

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    void SetPositionCount(int count) { Positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    // Both widths at once.
    void SetWidth(float width) { StartWidth = EndWidth = width; }

    // The ribbon for `camera`, added to `mesh`.
    void Populate(UiMesh& mesh, const Camera& camera) const;

    // Enabled line renderers on active nodes, every world.
    static const std::vector<LineRenderer*>& Live();

    static void Reflect(TypeBuilder<LineRenderer>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tw

#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/AnimatedProperties.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDef.h"
#include "platform/scene/Component.h"

namespace tw {

// Material properties set on one renderer only, over its shared material (the level's accent parts share
// the level material and pick the accent region here). Authored as {"_Region": [0, 1, 0], ...}.
struct MaterialOverrides {
    struct Entry {
        int id;
        glm::vec4 value;
    };
    std::vector<Entry> entries;
    void Set(int id, const glm::vec4& value);
    const Entry* Find(int id) const;
};

template <>
struct FieldCodec<MaterialOverrides> {
    static constexpr const char* Name = "material properties";
    static bool Read(const nlohmann::json& v, MaterialOverrides& out, ReadContext& ctx);
};

// Draws a mesh with a material at its node, for every camera whose culling mask has the node's layer.
// Animation clips key its material properties by name: "_Color.a" (a colour channel, .r .g .b .a) or
// "_SCENE_LIGHT_EFFECT" (a float), set on this renderer only.
class MeshRenderer : public Component, public AnimatedProperties {
public:
    MeshDef Mesh;
    MaterialDef Material;
    MaterialOverrides Properties;

    // The mesh drawn: the authored description's, built on first use, unless one was set.
    std::shared_ptr<const tw::Mesh> SharedMesh();
    void SetSharedMesh(std::shared_ptr<const tw::Mesh> mesh);
    // The material drawn; shared with every renderer that names the same file, so changes show on all.
    std::shared_ptr<tw::Material> SharedMaterial();
    void SetSharedMaterial(std::shared_ptr<tw::Material> material);

    void SetColor(int propertyId, const glm::vec4& color) { Properties.Set(propertyId, color); }
    void SetFloat(int propertyId, float value) { Properties.Set(propertyId, {value, 0, 0, 0}); }
    // The value drawn: this renderer's override, else the material's.
    glm::vec4 EffectiveColor(int propertyId);

    int FindAnimatedProperty(std::string_view name) const override;
    void SetAnimatedProperty(int handle, float value) override;

    // Enabled renderers on active nodes, every world; the renderer filters by world.
    static const std::vector<MeshRenderer*>& Live();

    static void Reflect(TypeBuilder<MeshRenderer>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const tw::Mesh> mesh_;
    std::shared_ptr<tw::Material> material_;
    bool meshResolved_ = false;
};

}  // namespace tw

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/reflect/AssetRef.h"
#include "platform/reflect/FieldCodec.h"

namespace tw {

// A surface look: a shader and named colour and float properties. The level shader ("Lit") paints a
// surface from a palette of three colours, chosen by the "_Region" weights (r, g, b):
//   r: "_Color"            the surface's own colour (the default region)
//   g: "_GREEN_RGB_0_1_0"  the level's accent (flag) colour
//   b: "_BLUE_RGB_0_0_1"   the level colour
// and lights it with the key light and its shadows; "_SCENE_LIGHT_EFFECT" (0..1) scales how much
// lighting shows (0: the plain palette colour, 1: fully lit). What the surface is made of:
//   "_Metallic"   (0..1) 0 paint, wood, plastic; 1 metal, which shows the sky it reflects in its colour
//   "_Smoothness" (0..1) how tight and bright its highlights are (0 matte, 1 polished)
//   "_Emission"   (0..) light of its own in its palette colour; above 0 it glows (bloom), 1 fully
// "Unlit" draws the palette colour alone (and its emission). Alpha comes from "_Color"; a material is
// drawn blended when it says "transparent" or its alpha is below 1.
// Properties the shaders do not read are kept, for game code that stores its own values.
class Material {
public:
    static constexpr const char* AssetKind = "material";
    enum class ShaderKind { Lit, Unlit };

    std::string Name;  // the file it came from, for messages
    ShaderKind Shader = ShaderKind::Lit;
    bool Transparent = false;

    Material();

    // Property ids are interned names: resolve once, then set and get without string work.
    static int PropertyToId(std::string_view name);
    static const std::string& PropertyName(int id);
    static const int ColorId, LevelColorId, AccentColorId, LightEffectId, RegionId;
    static const int MetallicId, SmoothnessId, EmissionId;

    void SetColor(int id, const glm::vec4& color);
    void SetColor(std::string_view name, const glm::vec4& color) { SetColor(PropertyToId(name), color); }
    // Black when the material has no such property.
    glm::vec4 GetColor(int id) const;
    glm::vec4 GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToId(name)); }

    bool DrawsBlended() const { return Transparent || GetColor(ColorId).a < 0.999f; }

    // Reads {"shader": "Lit" | "Unlit", "transparent": bool, "<property>": [r, g, b(, a)] | number, ...}.
    // False (and `error`) on bad data; the material then keeps what it had.
    bool ReadJson(const nlohmann::json& json, std::string& error);

private:
    struct Property {
        int id;
        glm::vec4 value;
    };
    const Property* Find(int id) const;
    std::vector<Property> properties_;
};

// Which material a renderer uses, as authored: the content path of a material file
// ("materials/ball.json", loaded once by the content room, on its loader thread) or an inline material
// object for a one-off look.
struct MaterialDef {
    AssetRef<Material> asset;
    nlohmann::json inlineJson;  // null unless authored inline
    bool Empty() const { return !asset && inlineJson.is_null(); }
};

template <>
struct FieldCodec<MaterialDef> {
    static constexpr const char* Name = "material";
    static bool Read(const nlohmann::json& v, MaterialDef& out, ReadContext& ctx);
};

// The materials renderers draw with. A material file is loaded once as a definition; its first user gets
// the one shared, changeable material made from it, so a change (the level colour, the scene light) shows
// on every renderer that names the file. Main thread only.
class MaterialLibrary {
public:
    // The shared material of a description; an inline description gets a material of its own; an empty one
    // the default.
    static std::shared_ptr<Material> Get(const MaterialDef& desc);
    static std::shared_ptr<Material> Shared(const Material& definition);
    // A plain light grey, for renderers without a material.
    static std::shared_ptr<Material> Default();
    static void Clear();
};

}  // namespace tw

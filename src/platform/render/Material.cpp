/*
 * Stores materials as short lists of property id and four-float value, and carries them from JSON
 * to the objects renderers share. Names become ids through one locked table for the whole process.
 * A material file is parsed into a const definition; a MaterialDef holds a reference to one or
 * inline JSON, and MaterialLibrary turns that into a Material to draw with. Unlike the name table,
 * the library's map and fallback have no lock.
 */
#include "platform/render/Material.h"

#include <deque>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "platform/content/AssetKinds.h"
#include "platform/content/JsonDocument.h"
#include "platform/reflect/JsonNumbers.h"

namespace tw {

namespace {
// Interned property names. Ids may be asked for from the loader thread (a component's static set-up),
// so the table is locked; draws use resolved ids only.
struct PropertyTable {
    std::mutex mutex;
    std::deque<std::string> names;  // stable addresses for PropertyName
    // The reverse of names. Both grow together under the lock, so an id is the index of its name.
    std::unordered_map<std::string, int> ids;
};
// Built on first use, so PropertyToId also works during static initialisation, when the id
// constants below are set.
PropertyTable& Table() {
    static PropertyTable t;
    return t;
}
}  // namespace

int Material::PropertyToId(std::string_view name) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // Ids count up from 0 in order of first request, so a name's number depends on what ran before
    // it and is no use outside this process.
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

// The reference is used after the lock is released. That holds because names are only appended,
// which leaves a deque's elements where they are. An id that was never given out, a negative one
// included, makes at() throw std::out_of_range.
const std::string& Material::PropertyName(int id) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    return t.names.at(static_cast<size_t>(id));
}

const int Material::ColorId = Material::PropertyToId("_Color");
const int Material::LevelColorId = Material::PropertyToId("_BLUE_RGB_0_0_1");
const int Material::AccentColorId = Material::PropertyToId("_GREEN_RGB_0_1_0");
const int Material::LightEffectId = Material::PropertyToId("_SCENE_LIGHT_EFFECT");
const int Material::RegionId = Material::PropertyToId("_Region");
const int Material::MetallicId = Material::PropertyToId("_Metallic");
const int Material::SmoothnessId = Material::PropertyToId("_Smoothness");
const int Material::EmissionId = Material::PropertyToId("_Emission");

// Region (1, 0, 0) picks "_Color" alone. Metallic, smoothness and emission are left unset and read
// as 0. The id constants above must be initialised before a Material is constructed.
Material::Material() {
    SetColor(ColorId, {0.85f, 0.85f, 0.85f, 1.0f});
    SetColor(LevelColorId, {0.22f, 0.42f, 0.86f, 1.0f});
    SetColor(AccentColorId, {0.30f, 0.78f, 0.42f, 1.0f});
    SetFloat(LightEffectId, 1.0f);
    SetColor(RegionId, {1.0f, 0.0f, 0.0f, 0.0f});
}

// A linear search. The pointer leads into properties_, so adding a property can invalidate it.
const Material::Property* Material::Find(int id) const {
    for (const auto& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

void Material::SetColor(int id, const glm::vec4& color) {
    for (auto& p : properties_)
        if (p.id == id) {
            p.value = color;
            return;
        }
    properties_.push_back({id, color});
}

// The fallback's alpha is 1, so a material without "_Color" does not count as blended in
// DrawsBlended.
glm::vec4 Material::GetColor(int id) const {
    const Property* p = Find(id);
    return p ? p->value : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

// A float is a colour with the value in x and zeros elsewhere. Setting one on "_Color" would
// therefore also make its alpha 0.
void Material::SetFloat(int id, float value) {
    SetColor(id, {value, 0.0f, 0.0f, 0.0f});
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    return p ? p->value.x : 0.0f;
}

bool Material::HasProperty(int id) const {
    return Find(id) != nullptr;
}

bool Material::ReadJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a material is a JSON object";
        return false;
    }
    // All changes go to a copy that replaces this material after the last key is accepted, so an
    // error in the third property does not leave the first two applied. Keys that are absent keep
    // their current values.
    Material next = *this;
    for (const auto& [key, value] : json.items()) {
        if (key == "shader") {
            if (value == "Lit")
                next.Shader = ShaderKind::Lit;
            else if (value == "Unlit")
                next.Shader = ShaderKind::Unlit;
            else {
                error = "\"shader\" must be \"Lit\" or \"Unlit\"";
                return false;
            }
        } else if (key == "transparent") {
            if (!value.is_boolean()) {
                error = "\"transparent\" must be true or false";
                return false;
            }
            next.Transparent = value.get<bool>();
        } else if (value.is_number()) {
            float number = 0.0f;
            if (!ReadJsonNumber(value, number)) {
                error = "property \"" + key + "\": number " + value.dump() + " out of range";
                return false;
            }
            next.SetFloat(key, number);
        } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
            // Starting from 1 gives a three-number colour full alpha: [0.2, 0.4, 0.6] becomes
            // (0.2, 0.4, 0.6, 1).
            glm::vec4 c(1.0f);
            for (size_t i = 0; i < value.size(); ++i) {
                if (!ReadJsonNumber(value[i], c[static_cast<int>(i)])) {
                    error = "colour \"" + key + "\" must hold numbers";
                    return false;
                }
            }
            next.SetColor(key, c);
        } else {
            error = "property \"" + key + "\" must be a number or a colour [r, g, b] / [r, g, b, a]";
            return false;
        }
    }
    *this = std::move(next);
    return true;
}

// Writes to out only on success.
bool FieldCodec<MaterialDef>::Read(const nlohmann::json& v, MaterialDef& out, ReadContext& ctx) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    if (v.is_string()) {
        MaterialDef desc;
        if (!FieldCodec<AssetRef<Material>>::Read(v, desc.asset, ctx)) return false;
        out = std::move(desc);
        return true;
    }
    if (v.is_object()) {
        // The probe is thrown away; it is there to report bad data while the scene is read. The
        // JSON itself is kept, and Get parses it again.
        Material probe;
        std::string error;
        if (!probe.ReadJson(v, error)) return ctx.Fail(error), false;
        out = {{}, v};
        return true;
    }
    return ctx.Fail("expected a material path or an inline material object"), false;
}

namespace {
struct Library {
    // Keyed by the definition's address, not its content, so two equal definitions get separate
    // materials. An entry means something only while its definition is alive.
    std::unordered_map<const Material*, std::shared_ptr<Material>> shared;
    std::shared_ptr<Material> fallback;
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Material files: parsed on the loader thread into a definition.
const bool g_registered = [] {
    AssetKinds::Register(Material::AssetKind, [](const std::filesystem::path& file, std::string& error) {
        std::optional<JsonDocument> doc = JsonDocument::ReadFile(file, file.filename().string(), error);
        if (!doc) return std::shared_ptr<const void>();
        const nlohmann::json& json = doc->Root();
        auto material = std::make_shared<Material>();
        // Set before ReadJson, which copies the whole material and so carries the name over.
        material->Name = file.filename().string();
        if (!material->ReadJson(json, error)) return std::shared_ptr<const void>();
        return std::shared_ptr<const void>(std::move(material));
    });
    return true;
}();
}  // namespace

std::shared_ptr<Material> MaterialLibrary::Default() {
    Library& lib = Lib();
    if (!lib.fallback) {
        lib.fallback = std::make_shared<Material>();
        lib.fallback->Name = "default";
    }
    return lib.fallback;
}

std::shared_ptr<Material> MaterialLibrary::Shared(const Material& definition) {
    // The first request inserts a null slot, which the next line fills through the reference with
    // a copy. Changes go to that copy and leave the loaded definition as it was.
    auto& slot = Lib().shared[&definition];
    if (!slot) slot = std::make_shared<Material>(definition);
    return slot;
}

std::shared_ptr<Material> MaterialLibrary::Get(const MaterialDef& desc) {
    // Inline JSON is tested before the asset. Each call makes a new material, so two renderers
    // with the same inline text do not see each other's changes.
    if (!desc.inlineJson.is_null()) {
        auto material = std::make_shared<Material>();
        material->Name = "inline";
        std::string error;
        if (!material->ReadJson(desc.inlineJson, error)) return Default();
        return material;
    }
    if (desc.asset) return Shared(*desc.asset.Get());
    return Default();
}

// Materials still held elsewhere stay alive, but later requests make new ones that share nothing
// with them.
void MaterialLibrary::Clear() {
    Lib().shared.clear();
    Lib().fallback.reset();
}

}  // namespace tw

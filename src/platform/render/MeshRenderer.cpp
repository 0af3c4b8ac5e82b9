/*
 * Resolves what a renderer draws: a mesh, a shared material and the property values laid over it.
 * Mesh and material come from their libraries on first request and are then kept, unless a setter
 * supplied them before. Overrides sit in a short list searched by id, and they win over the
 * material without changing it. Enabling and disabling keep one list of live renderers for the
 * whole process.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/render/MeshLibrary.h"

namespace tw {

void MaterialOverrides::Set(int id, const glm::vec4& value) {
    for (auto& e : entries)
        if (e.id == id) {
            e.value = value;
            return;
        }
    entries.push_back({id, value});
}

const MaterialOverrides::Entry* MaterialOverrides::Find(int id) const {
    for (const auto& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

bool FieldCodec<MaterialOverrides>::Read(const nlohmann::json& v, MaterialOverrides& out, ReadContext& ctx) {
    if (!v.is_object()) return ctx.Fail("expected {\"<property>\": number or [r, g, b(, a)], ...}"), false;
    // Parsed like a material, so the rules (numbers, colours of 3 or 4) are the same.
    tw::Material probe;
    std::string error;
    if (!probe.ReadJson(v, error)) return ctx.Fail(error), false;
    // Filled apart from `out`, which is replaced only once everything has parsed, so a failed read
    // leaves the old overrides in place.
    MaterialOverrides result;
    for (const auto& [key, value] : v.items())
        if (key != "shader" && key != "transparent")
            result.Set(Material::PropertyToId(key), probe.GetColor(key));
    out = std::move(result);
    return true;
}

namespace {
std::vector<MeshRenderer*>& LiveList() {
    static std::vector<MeshRenderer*> live;
    return live;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Live() {
    return LiveList();
}

void MeshRenderer::OnEnable() {
    LiveList().push_back(this);
}
void MeshRenderer::OnDisable() {
    std::erase(LiveList(), this);
}

std::shared_ptr<const tw::Mesh> MeshRenderer::SharedMesh() {
    // Null is a valid result for an empty description, so a flag, not the pointer, records that
    // the lookup was done.
    if (!meshResolved_) {
        mesh_ = MeshLibrary::Get(Mesh);
        meshResolved_ = true;
    }
    return mesh_;
}

void MeshRenderer::SetSharedMesh(std::shared_ptr<const tw::Mesh> mesh) {
    mesh_ = std::move(mesh);
    meshResolved_ = true;
}

std::shared_ptr<tw::Material> MeshRenderer::SharedMaterial() {
    if (!material_) material_ = MaterialLibrary::Get(Material);
    return material_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<tw::Material> material) {
    material_ = std::move(material);
}

glm::vec4 MeshRenderer::EffectiveColor(int propertyId) {
    if (const auto* e = Properties.Find(propertyId)) return e->value;
    return SharedMaterial()->GetColor(propertyId);
}

// Handles pack the property id and the channel (a float property is channel 0).
int MeshRenderer::FindAnimatedProperty(std::string_view name) const {
    std::string_view color;
    int channel = 0;
    if (!SplitColorChannel(name, color, channel)) color = name;
    // With id 7 and channel 3 the handle is 31; SetAnimatedProperty gets them back as 31 / 4 = 7
    // and 31 % 4 = 3.
    return color.empty() ? -1 : Material::PropertyToId(color) * 4 + channel;
}

void MeshRenderer::SetAnimatedProperty(int handle, float value) {
    const int id = handle / 4;
    // Starts from the drawn value so that animating one channel keeps the other three. The first
    // call copies the material's value into an override, which then hides later material changes
    // to that property. The handle must not be the -1 of a failed find.
    glm::vec4 v = EffectiveColor(id);
    v[handle % 4] = value;
    Properties.Set(id, v);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("Mesh", &MeshRenderer::Mesh)
        .Field("Material", &MeshRenderer::Material)
        .Field("Properties", &MeshRenderer::Properties);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::MeshRenderer)

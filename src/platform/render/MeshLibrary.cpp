/*
 * Turns a MeshDef into geometry and shares the result between definitions with equal keys. Get
 * looks in a cache for the whole process and calls Build on a miss; Build validates, fills in
 * defaults and calls the matching MeshShapes generator. The cache has no lock, so Get and Clear
 * must not run at the same time.
 */
#include "platform/render/MeshLibrary.h"

#include <unordered_map>

#include "platform/render/MeshShapes.h"

namespace tw {

namespace {
glm::vec3 Vec3(const nlohmann::json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::unordered_map<std::string, std::shared_ptr<const Mesh>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Mesh>> cache;
    return cache;
}
}  // namespace

std::unique_ptr<Mesh> MeshLibrary::Build(const MeshDef& desc) {
    std::string error;
    // The helpers below rely on this check: get<>() throws when a value has the wrong type.
    if (desc.Empty() || !desc.Validate(error)) return nullptr;
    const nlohmann::json& p = desc.parameters;
    auto f = [&](const char* k, float d) { return p.contains(k) ? p[k].get<float>() : d; };
    auto i = [&](const char* k, int d) { return p.contains(k) ? p[k].get<int>() : d; };
    auto v = [&](const char* k) {
        if (!p.contains(k)) return glm::vec3(1.0f);
        // A single number fills all three axes: 2 gives (2, 2, 2).
        return p[k].is_number() ? glm::vec3(p[k].get<float>()) : Vec3(p[k]);
    };
    const std::string& s = desc.shape;
    if (s == "box" || s == "cube") return MeshShapes::Box(v("size"));
    if (s == "sphere") return MeshShapes::Sphere(f("radius", 0.5f), i("segments", 24), i("rings", 12));
    if (s == "cylinder") return MeshShapes::Cylinder(f("radius", 0.5f), f("height", 2.0f), i("segments", 24));
    if (s == "capsule") return MeshShapes::Capsule(f("radius", 0.5f), f("height", 2.0f), i("segments", 24));
    if (s == "plane") return MeshShapes::Plane(f("width", 1.0f), f("depth", 1.0f));
    if (s == "quad") return MeshShapes::Quad(f("width", 1.0f), f("height", 1.0f));
    if (s == "wedge") return MeshShapes::Wedge(v("size"));
    if (s == "ring")
        return MeshShapes::Ring(f("outerRadius", 0.5f), f("innerRadius", 0.35f), f("thickness", 0.1f),
                                i("segments", 32), f("arc", 360.0f));
    if (s == "gear")
        return MeshShapes::Gear(i("teeth", 12), f("outerRadius", 0.5f), f("rootRadius", 0.42f),
                                f("thickness", 0.1f), f("boreRadius", 0.1f));
    // Only "tube" gets this far. Validate has turned down unknown names and tubes without points,
    // so p["points"] exists; reading an absent key from a const object is not allowed.
    std::vector<glm::vec3> points;
    for (const auto& pt : p["points"])
        points.push_back(Vec3(pt));
    return MeshShapes::Tube(points, f("radius", 0.05f), i("sides", 12), i("segmentsPerSpan", 8),
                            p.contains("closed") && p["closed"].get<bool>(), f("arc", 360.0f));
}

std::shared_ptr<const Mesh> MeshLibrary::Get(const MeshDef& desc) {
    if (desc.Empty()) return nullptr;
    const std::string key = desc.Key();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Mesh> mesh = Build(desc);
    // A null result is not cached, so the same definition is tried again on the next call.
    if (mesh) cache.emplace(key, mesh);
    return mesh;
}

// Meshes still held elsewhere live on; a later Get builds a new one.
void MeshLibrary::Clear() {
    Cache().clear();
}

}  // namespace tw

/*
 * Checks authored mesh descriptions against one table of shapes and their typed parameters. The
 * codec turns JSON into a MeshDef and stores it only once Validate has accepted it; no geometry is
 * made here. Validate finds the shape, then tests each given parameter by its kind letter, while
 * absent ones are left to the defaults applied at build time. The names listed in its error
 * message come from the same table.
 */
#include "platform/render/MeshDef.h"

namespace tw {

namespace {
struct ParamKind {
    const char* name;
    char kind;  // 'f' number, 'i' integer, 'b' bool, 'v' vec3, 'p' array of points
};
struct ShapeInfo {
    const char* name;
    std::vector<ParamKind> params;
};
// A name added here also needs a branch in MeshLibrary::Build, which treats whatever it has not
// matched as a tube.
const std::vector<ShapeInfo>& Shapes() {
    static const std::vector<ShapeInfo> shapes = {
        {"box", {{"size", 'v'}}},
        {"cube", {{"size", 'v'}}},
        {"sphere", {{"radius", 'f'}, {"segments", 'i'}, {"rings", 'i'}}},
        {"cylinder", {{"radius", 'f'}, {"height", 'f'}, {"segments", 'i'}}},
        {"capsule", {{"radius", 'f'}, {"height", 'f'}, {"segments", 'i'}}},
        {"plane", {{"width", 'f'}, {"depth", 'f'}}},
        {"quad", {{"width", 'f'}, {"height", 'f'}}},
        {"wedge", {{"size", 'v'}}},
        {"ring",
         {{"outerRadius", 'f'}, {"innerRadius", 'f'}, {"thickness", 'f'}, {"segments", 'i'}, {"arc", 'f'}}},
        {"gear",
         {{"teeth", 'i'},
          {"outerRadius", 'f'},
          {"rootRadius", 'f'},
          {"thickness", 'f'},
          {"boreRadius", 'f'}}},
        {"tube",
         {{"points", 'p'},
          {"radius", 'f'},
          {"sides", 'i'},
          {"segmentsPerSpan", 'i'},
          {"closed", 'b'},
          {"arc", 'f'}}},
    };
    return shapes;
}
const ShapeInfo* FindShape(const std::string& name) {
    for (const auto& s : Shapes())
        if (name == s.name) return &s;
    return nullptr;
}
bool IsVec3(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& x : v)
        if (!x.is_number()) return false;
    return true;
}
}  // namespace

const std::vector<std::string>& MeshDef::ShapeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& s : Shapes())
            n.push_back(s.name);
        return n;
    }();
    return names;
}

// JSON objects keep their keys sorted, so the order in which parameters were written does not
// matter. A default written out does: "box" with no size and "box" with size 1 are the same mesh
// under two keys.
std::string MeshDef::Key() const {
    return shape + parameters.dump();
}

bool MeshDef::Validate(std::string& error) const {
    const ShapeInfo* info = FindShape(shape);
    if (!info) {
        error = "unknown mesh \"" + shape + "\" (known:";
        for (const auto& n : ShapeNames())
            error += " " + n;
        error += ")";
        return false;
    }
    for (const auto& [key, value] : parameters.items()) {
        const ParamKind* p = nullptr;
        for (const auto& k : info->params)
            if (key == k.name) p = &k;
        if (!p) {
            error = "mesh \"" + shape + "\" has no parameter \"" + key + "\"";
            return false;
        }
        bool ok = false;
        switch (p->kind) {
            case 'f':
                ok = value.is_number();
                break;
            case 'i':
                // Stricter than 'f', which also takes whole numbers: 24 passes here, but 24.0 is
                // parsed as a float and does not.
                ok = value.is_number_integer();
                break;
            case 'b':
                ok = value.is_boolean();
                break;
            case 'v':
                // A single number stands for all three axes, so size 2 means [2, 2, 2].
                ok = IsVec3(value) || value.is_number();
                break;
            case 'p':
                ok = value.is_array() && value.size() >= 2;
                // One bad point is enough: ok can only turn from true to false in this loop.
                for (const auto& pt : value)
                    ok = ok && IsVec3(pt);
                break;
            default:
                break;
        }
        if (!ok) {
            static const char* what[] = {"a number", "an integer", "true or false", "[x, y, z] or a number",
                                         "an array of at least two [x, y, z] points"};
            // The letter's position here picks the text above: 'b' is at index 2, which gives
            // "true or false". A new kind must go at the same place in both lists.
            const char* kinds = "fibvp";
            error = "mesh parameter \"" + key + "\" must be " + what[std::string_view(kinds).find(p->kind)];
            return false;
        }
    }
    // A tube's points have no default, so the bare name "tube" is turned down here.
    if (shape == "tube" && !parameters.contains("points")) {
        error = "mesh \"tube\" needs \"points\"";
        return false;
    }
    return true;
}

bool FieldCodec<MeshDef>::Read(const nlohmann::json& v, MeshDef& out, ReadContext& ctx) {
    MeshDef desc;
    if (v.is_null()) {
        out = desc;
        return true;
    }
    if (v.is_string()) {
        // The short form leaves the parameters as an empty object, so the shape gets its defaults.
        desc.shape = v.get<std::string>();
    } else if (v.is_object() && v.contains("shape") && v["shape"].is_string()) {
        desc.shape = v["shape"].get<std::string>();
        desc.parameters = v;
        // Validate checks every remaining key against the shape's parameters and would reject
        // "shape" as unknown.
        desc.parameters.erase("shape");
    } else {
        return ctx.Fail("expected a mesh name or {\"shape\": ..., parameters}"), false;
    }
    std::string error;
    if (!desc.Validate(error)) return ctx.Fail(error), false;
    out = std::move(desc);
    return true;
}

}  // namespace tw

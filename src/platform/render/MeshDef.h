#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/reflect/FieldCodec.h"
#include "platform/render/Mesh.h"

namespace tw {

// Which mesh a renderer draws, as authored: a primitive by name ("box", "sphere", "cylinder", "capsule",
// "plane", "quad", "wedge") or a generated shape with its parameters:
//   {"shape": "gear", "teeth": 16, "outerRadius": 0.5, "rootRadius": 0.42, "thickness": 0.1, "boreRadius":
//   0.1}
//   {"shape": "ring", "outerRadius": 0.5, "innerRadius": 0.35, "thickness": 0.1, "arc": 360}
//   {"shape": "tube", "points": [[0,0,0], [1,0.5,0], ...], "radius": 0.05, "sides": 12, "closed": false,
//    "arc": 180}            (arc < 360: an open chute)
// Parameters left out keep the shape's defaults (MeshShapes). Value type: reading a scene on the loader
// thread only parses; the mesh is built (or found in the cache) on the main thread.
struct MeshDef {
    std::string shape;  // empty: no mesh
    nlohmann::json parameters = nlohmann::json::object();

    bool Empty() const { return shape.empty(); }
    // A text that is equal for equal definitions (the cache key).
    std::string Key() const;
    // Checks the shape name and the parameter types; false (and `error`) when the description cannot be
    // built.
    bool Validate(std::string& error) const;

    static const std::vector<std::string>& ShapeNames();
};

template <>
struct FieldCodec<MeshDef> {
    static constexpr const char* Name = "mesh";
    static bool Read(const nlohmann::json& v, MeshDef& out, ReadContext& ctx);
};

}  // namespace tw

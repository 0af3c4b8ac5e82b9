#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace tw {

// The primitive and generated shapes, in metres, centred on the origin unless said otherwise. Sizes
// follow the usual game-engine primitives, so that a scale of 1 means what a level author expects.
class MeshShapes {
public:
    // Cube of side 1.
    static std::unique_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // Diameter 1.
    static std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
    // Radius 0.5, height 2, along y, capped.
    static std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Radius 0.5, height 2 end to end, along y.
    static std::unique_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // 1 x 1 in the xz plane, facing +y.
    static std::unique_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f);
    // 1 x 1 in the xy plane, facing -z (towards a camera that looks along +z).
    static std::unique_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // A ramp inside the unit cube: full height at z = -0.5, sloping down to nothing at z = +0.5.
    static std::unique_ptr<Mesh> Wedge(const glm::vec3& size = glm::vec3(1.0f));
    // A flat ring (washer) about z, `thickness` deep; `arcDegrees` < 360 leaves a gap, closed by end faces.
    static std::unique_ptr<Mesh> Ring(float outerRadius = 0.5f, float innerRadius = 0.35f,
                                      float thickness = 0.1f, int segments = 32, float arcDegrees = 360.0f);
    // A spur gear about z: `teeth` teeth between `rootRadius` and `outerRadius`, a bore of `boreRadius`
    // (0 for none).
    static std::unique_ptr<Mesh> Gear(int teeth = 12, float outerRadius = 0.5f, float rootRadius = 0.42f,
                                      float thickness = 0.1f, float boreRadius = 0.1f);
    // A tube of `radius` through `points` (a Catmull-Rom spline through every point). `arcDegrees` < 360
    // makes an open channel (a chute) whose opening faces +y at the start, drawn from both sides.
    // `closed` joins the last point to the first (a hoop); open full tubes get end caps.
    static std::unique_ptr<Mesh> Tube(const std::vector<glm::vec3>& points, float radius = 0.05f,
                                      int sides = 12, int segmentsPerSpan = 8, bool closed = false,
                                      float arcDegrees = 360.0f);

    // The spline the tube follows: `segmentsPerSpan` samples per span between control points.
    static std::vector<glm::vec3> SampleSpline(const std::vector<glm::vec3>& points, int segmentsPerSpan,
                                               bool closed);
};

}  // namespace tw

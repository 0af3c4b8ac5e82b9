/*
 * Generates triangle meshes for primitives, rings, gears and spline tubes. Round solids hand a
 * (radius, y) profile to Revolve, rings and gears hand polar outlines to ExtrudePolar, and the
 * flat shapes and tubes place their faces directly. Apart from Revolve, which relies on the order
 * of its profile, faces pass through Oriented, so their corners may be listed in either direction
 * as long as the outward vector is right. Each call fills its own MeshBuilder and shares no state
 * with others.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
constexpr float kPi = 3.14159265358979f;

// Adds a triangle turned so that its normal points along `outward` (or away from it, for inner walls).
void Oriented(MeshBuilder& b, const glm::vec3& p, const glm::vec3& q, const glm::vec3& r,
              const glm::vec3& outward) {
    // The cross product is the normal of p, q, r in that order. For (0,0,0), (1,0,0), (0,1,0) it
    // is +z: an outward of +z keeps the order, and -z swaps the last two corners. Only the sign
    // counts, so `outward` need not have unit length.
    if (glm::dot(glm::cross(q - p, r - p), outward) >= 0.0f)
        b.Triangle(p, q, r);
    else
        b.Triangle(p, r, q);
}
// Corners must follow the perimeter, since the quad is split along p-r. Each half is tested by
// itself, so when one collapses to a line the other still faces the right way.
void OrientedQuad(MeshBuilder& b, const glm::vec3& p, const glm::vec3& q, const glm::vec3& r,
                  const glm::vec3& s, const glm::vec3& outward) {
    Oriented(b, p, q, r, outward);
    Oriented(b, p, r, s, outward);
}

// A surface of revolution about y from a profile of (radius, y) pairs, bottom to top.
std::unique_ptr<Mesh> Revolve(const std::vector<glm::vec2>& profile, int segments) {
    // No outward test here: the winding comes from the profile running bottom to top. At angle 0
    // the quad goes up (+y) and then round (+z), and y cross z is +x, away from the axis. A
    // profile listed top to bottom would turn the surface inside out.
    MeshBuilder b;
    segments = std::max(3, segments);
    auto at = [&](size_t i, int j) {
        const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        return glm::vec3(profile[i].x * std::cos(a), profile[i].y, profile[i].x * std::sin(a));
    };
    // Writing the test as i + 1 < size keeps an empty profile from wrapping the unsigned count.
    // Where a radius is 0, one edge of the quad shrinks to a point on the axis, which is how caps
    // and poles close.
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int j = 0; j < segments; ++j)
            b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return b.Build();
}

// A solid extruded along z between z = -depth/2 and +depth/2, whose outline is given in polar samples
// (angle, outer radius, inner radius). Inner radius 0 means solid to the axis. `closedLoop` joins the last
// sample to the first; otherwise the two ends get flat faces.
struct PolarSample {
    float angle, outer, inner;
};
std::unique_ptr<Mesh> ExtrudePolar(const std::vector<PolarSample>& s, float depth, bool closedLoop) {
    MeshBuilder b;
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    auto pt = [](float a, float r, float z) { return glm::vec3(r * std::cos(a), r * std::sin(a), z); };
    const size_t n = s.size();
    // Four samples give four spans when closed, the last one wrapping to sample 0 through the
    // modulo below, but three when open. The samples must not be empty, and their angles must
    // increase for the outward vectors to hold.
    const size_t spans = closedLoop ? n : n - 1;
    for (size_t k = 0; k < spans; ++k) {
        const PolarSample& a = s[k];
        const PolarSample& c = s[(k + 1) % n];
        const glm::vec3 oa0 = pt(a.angle, a.outer, z0), oa1 = pt(a.angle, a.outer, z1);
        const glm::vec3 oc0 = pt(c.angle, c.outer, z0), oc1 = pt(c.angle, c.outer, z1);
        const glm::vec3 ia0 = pt(a.angle, a.inner, z0), ia1 = pt(a.angle, a.inner, z1);
        const glm::vec3 ic0 = pt(c.angle, c.inner, z0), ic1 = pt(c.angle, c.inner, z1);
        // The outline runs counter-clockwise, so edge x z points out of the solid (teeth flanks included).
        OrientedQuad(b, oa0, oc0, oc1, oa1, glm::cross(oc0 - oa0, glm::vec3(0, 0, 1)));
        // One inner radius above 0 is enough to take the bored path; at the end that reaches the
        // axis, the inner corners simply meet there. With both at 0, each cap is a single triangle
        // to the axis and there is no bore wall.
        if (a.inner > 0.0f || c.inner > 0.0f) {
            OrientedQuad(b, oa1, oc1, ic1, ia1, glm::vec3(0, 0, 1));
            OrientedQuad(b, oa0, oc0, ic0, ia0, glm::vec3(0, 0, -1));
            OrientedQuad(b, ia0, ic0, ic1, ia1, -glm::cross(ic0 - ia0, glm::vec3(0, 0, 1)));  // bore wall
        } else {
            Oriented(b, oa1, oc1, glm::vec3(0, 0, z1), glm::vec3(0, 0, 1));
            Oriented(b, oa0, oc0, glm::vec3(0, 0, z0), glm::vec3(0, 0, -1));
        }
    }
    if (!closedLoop) {
        for (const PolarSample* e : {&s.front(), &s.back()}) {
            const glm::vec3 o0 = pt(e->angle, e->outer, z0), o1 = pt(e->angle, e->outer, z1);
            const glm::vec3 i0 = pt(e->angle, e->inner, z0), i1 = pt(e->angle, e->inner, z1);
            // The end face looks out of the arc, backwards at the start and forwards at the end.
            const float dir = (e == &s.front()) ? -1.0f : 1.0f;
            // The tangent for a growing angle: at angle 0 it is (0, 1, 0), so the start face looks
            // towards -y, away from an arc that continues towards +y.
            const glm::vec3 along = dir * glm::vec3(-std::sin(e->angle), std::cos(e->angle), 0.0f);
            OrientedQuad(b, i0, o0, o1, i1, along);
        }
    }
    return b.Build();
}
}  // namespace

std::unique_ptr<Mesh> MeshShapes::Box(const glm::vec3& size) {
    MeshBuilder b;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[a] * sign;
            // u and v are the two other axes in cyclic order, scaled to half the size. For the y
            // faces u runs along z and v along x, and z cross x is +y; on the negative side
            // OrientedQuad reverses the winding.
            const glm::vec3 u = axes[(a + 1) % 3] * h[(a + 1) % 3];
            const glm::vec3 v = axes[(a + 2) % 3] * h[(a + 2) % 3];
            const glm::vec3 c = n * h[a];
            OrientedQuad(b, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return b.Build();
}

std::unique_ptr<Mesh> MeshShapes::Sphere(float radius, int segments, int rings) {
    // A single ring would leave just the two poles, with no surface between them.
    rings = std::max(2, rings);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        // Latitude from -90 to +90 degrees. Twelve rings give 15 degree steps and 13 profile
        // points.
        const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    // The cosine of a rounded half pi is not exactly 0, so the poles are set by hand; otherwise
    // each would be a tiny open circle.
    profile.front().x = profile.back().x = 0.0f;
    return Revolve(profile, segments);
}

std::unique_ptr<Mesh> MeshShapes::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // Starting and ending on the axis makes the flat caps part of the same surface: centre to rim,
    // up the wall, rim to centre.
    return Revolve({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments);
}

std::unique_ptr<Mesh> MeshShapes::Capsule(float radius, float height, int segments) {
    // Half the length of the straight wall, which is also the height of the cap centres. Radius
    // 0.5 and height 2 give 0.5, so the ends lie at -1 and +1. Below twice the radius it stays 0
    // and the shape is a sphere of that radius.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    // A cap covers a quarter turn, so a quarter of the segments gives steps of the same angle both
    // ways: 24 segments make 6 rings of 15 degrees.
    const int capRings = std::max(2, segments / 4);
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= capRings; ++i) {
        const float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a) - straight});
    }
    // Begins at the equator again, now raised by `straight`. The span between the two equator
    // points is the cylinder wall.
    for (int i = 0; i <= capRings; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a) + straight});
    }
    profile.front().x = profile.back().x = 0.0f;
    return Revolve(profile, segments);
}

std::unique_ptr<Mesh> MeshShapes::Plane(float width, float depth) {
    MeshBuilder b;
    const float x = width * 0.5f, z = depth * 0.5f;
    OrientedQuad(b, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
    return b.Build();
}

std::unique_ptr<Mesh> MeshShapes::Quad(float width, float height) {
    MeshBuilder b;
    const float x = width * 0.5f, y = height * 0.5f;
    // Listed in this order the corners face +z; the outward vector of -z makes OrientedQuad turn
    // both triangles.
    OrientedQuad(b, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {0, 0, -1});
    return b.Build();
}

std::unique_ptr<Mesh> MeshShapes::Wedge(const glm::vec3& size) {
    MeshBuilder b;
    const glm::vec3 h = size * 0.5f;
    // Corners: bottom front/back, top back, on both sides of x.
    const glm::vec3 bf0{-h.x, -h.y, h.z}, bb0{-h.x, -h.y, -h.z}, tb0{-h.x, h.y, -h.z};
    const glm::vec3 bf1{h.x, -h.y, h.z}, bb1{h.x, -h.y, -h.z}, tb1{h.x, h.y, -h.z};
    OrientedQuad(b, bb0, bb1, bf1, bf0, {0, -1, 0});           // floor
    OrientedQuad(b, bb0, tb0, tb1, bb1, {0, 0, -1});           // back wall
    // The slope falls by size.y while z grows by size.z, so (0, size.z, size.y) is at right angles
    // to it and points up and forward. It ends at the front edge of the floor, so there is no
    // front wall.
    OrientedQuad(b, tb0, bf0, bf1, tb1, {0, size.z, size.y});  // slope
    Oriented(b, bb0, bf0, tb0, {-1, 0, 0});
    Oriented(b, bb1, bf1, tb1, {1, 0, 0});
    return b.Build();
}

std::unique_ptr<Mesh> MeshShapes::Ring(float outerRadius, float innerRadius, float thickness, int segments,
                                       float arcDegrees) {
    const float arc = std::clamp(arcDegrees, 1.0f, 360.0f) * kPi / 180.0f;
    const bool full = arcDegrees >= 360.0f;
    segments = std::max(3, segments);
    std::vector<PolarSample> s;
    // A full ring of 32 segments needs 32 samples because the last span wraps to the first. An arc
    // needs 33, one more for its far end.
    const int count = full ? segments : segments + 1;
    for (int k = 0; k < count; ++k)
        s.push_back({arc * static_cast<float>(k) / static_cast<float>(segments), outerRadius,
                     std::clamp(innerRadius, 0.0f, outerRadius)});
    return ExtrudePolar(s, thickness, full);
}

std::unique_ptr<Mesh> MeshShapes::Gear(int teeth, float outerRadius, float rootRadius, float thickness,
                                       float boreRadius) {
    teeth = std::max(3, teeth);
    rootRadius = std::min(rootRadius, outerRadius);
    // Capped at 95% of the root radius so that a rim remains under the teeth: a root of 0.42
    // allows a bore up to 0.399.
    boreRadius = std::clamp(boreRadius, 0.0f, rootRadius * 0.95f);
    const float period = 2.0f * kPi / static_cast<float>(teeth);
    // One tooth: a root land, a rising flank, a flat tip, a falling flank.
    const float fractions[4] = {0.0f, 0.3f, 0.45f, 0.75f};
    // Pairs with the fractions above. With 12 teeth the period is 30 degrees, so the first tooth
    // has root points at 0 and 9 degrees and tip points at 13.5 and 22.5. The falling flank ends
    // at the next tooth's first point, 30.
    const bool atTip[4] = {false, false, true, true};
    std::vector<PolarSample> s;
    for (int t = 0; t < teeth; ++t)
        for (int k = 0; k < 4; ++k)
            s.push_back({period * (static_cast<float>(t) + fractions[k]), atTip[k] ? outerRadius : rootRadius,
                         boreRadius});
    return ExtrudePolar(s, thickness, true);
}

std::vector<glm::vec3> MeshShapes::SampleSpline(const std::vector<glm::vec3>& p, int segmentsPerSpan,
                                                bool closed) {
    std::vector<glm::vec3> out;
    const size_t n = p.size();
    // One point or none has no span to interpolate, so the input is returned as it is.
    if (n < 2) return p;
    segmentsPerSpan = std::max(1, segmentsPerSpan);
    auto point = [&](long i) -> glm::vec3 {
        const long count = static_cast<long>(n);
        // The remainder of a negative number is negative in C++, so the count is added before a
        // second modulo: index -1 of 4 points becomes 3.
        if (closed) return p[static_cast<size_t>(((i % count) + count) % count)];
        // Open ends mirror their neighbour so the curve leaves the end point along the first span.
        if (i < 0) return 2.0f * p[0] - p[1];
        if (i >= count) return 2.0f * p[n - 1] - p[n - 2];
        return p[static_cast<size_t>(i)];
    };
    const long spans = static_cast<long>(closed ? n : n - 1);
    for (long i = 0; i < spans; ++i) {
        const glm::vec3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        for (int k = 0; k < segmentsPerSpan; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(segmentsPerSpan);
            const float t2 = t * t, t3 = t2 * t;
            // At t = 0 this is exactly p1 and at t = 1 it would be p2, so the curve passes through
            // the control points. The loop stops short of t = 1 because the next span starts
            // there.
            out.push_back(0.5f *
                          ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                           (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    // No later span supplies the end point of an open curve: 4 points at 8 per span give 3 * 8 + 1
    // = 25 samples. A closed curve gives 32 and does not repeat its first point.
    if (!closed) out.push_back(p.back());
    return out;
}

std::unique_ptr<Mesh> MeshShapes::Tube(const std::vector<glm::vec3>& points, float radius, int sides,
                                       int segmentsPerSpan, bool closed, float arcDegrees) {
    MeshBuilder b;
    std::vector<glm::vec3> path = SampleSpline(points, segmentsPerSpan, closed && points.size() > 2);
    // Two points cannot enclose a loop, so they make an open tube even when `closed` is asked for.
    // The spline above is sampled under the same condition and must agree with this flag.
    closed = closed && points.size() > 2;
    if (path.size() < 2) return b.Build();
    sides = std::max(3, sides);
    const bool channel = arcDegrees < 360.0f;
    const float arc = std::clamp(arcDegrees, 1.0f, 360.0f) * kPi / 180.0f;
    const size_t n = path.size();
    auto tangentAt = [&](size_t i) {
        // Direction from the previous sample to the next, wrapping on a loop and one-sided at open
        // ends. Where the two coincide, a fixed axis stands in to avoid dividing by zero.
        glm::vec3 d = closed ? path[(i + 1) % n] - path[(i + n - 1) % n]
                             : path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0];
        const float l = glm::length(d);
        return l > 1e-9f ? d / l : glm::vec3(1, 0, 0);
    };
    // Parallel transport keeps the rings from twisting along the curve; the first frame's "up" is +y.
    std::vector<glm::vec3> ups(n), rights(n);
    glm::vec3 t0 = tangentAt(0);
    // A nearly vertical start would leave almost nothing of +y after the projection below, so +z
    // is used there.
    glm::vec3 up = std::abs(t0.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    up = glm::normalize(up - t0 * glm::dot(up, t0));
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 t = tangentAt(i);
        // Carries the previous ring's up over by removing the part that lies along the new
        // tangent. If a sharp bend leaves nothing, a new perpendicular is taken.
        up = up - t * glm::dot(up, t);
        const float l = glm::length(up);
        up = l > 1e-6f ? up / l : glm::normalize(glm::cross(t, glm::vec3(1, 0, 0)));
        ups[i] = up;
        rights[i] = glm::normalize(glm::cross(t, up));
    }
    // The edges of a channel do not meet, so 12 sides need 13 points across the arc. A full tube
    // reuses its first point through the modulo on k2.
    const int ringCount = channel ? sides + 1 : sides;
    auto ring = [&](size_t i, int k) {
        // A channel's arc is centred on "down", so that it opens upwards.
        const float a =
            channel ? (-kPi * 0.5f - arc * 0.5f + arc * static_cast<float>(k) / static_cast<float>(sides))
                    : 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
        // A 180 degree channel runs from -180 to 0 degrees with its middle at -90, which is
        // straight against `ups`, so the open side faces along it.
        return path[i] + radius * (std::cos(a) * rights[i] + std::sin(a) * ups[i]);
    };
    const size_t spans = closed ? n : n - 1;
    for (size_t i = 0; i < spans; ++i) {
        const size_t j = (i + 1) % n;
        for (int k = 0; k < (channel ? sides : ringCount); ++k) {
            const int k2 = (k + 1) % ringCount;
            const glm::vec3 a = ring(i, k), c = ring(j, k), d = ring(j, k2), e = ring(i, k2);
            // From the middle of the path segment to the middle of the face, which points away
            // from the axis for tubes and channels alike.
            const glm::vec3 out = (a + c + d + e) * 0.25f - (path[i] + path[j]) * 0.5f;
            OrientedQuad(b, a, c, d, e, out);
            if (channel) OrientedQuad(b, a, c, d, e, -out);  // the inside of the chute is seen too
        }
    }
    // Each cap is a fan around the path point, facing against the tangent at the start and along
    // it at the end.
    if (!closed && !channel) {
        for (size_t i : {size_t{0}, n - 1}) {
            const glm::vec3 outward = (i == 0 ? -1.0f : 1.0f) * tangentAt(i);
            for (int k = 0; k < sides; ++k)
                Oriented(b, path[i], ring(i, k), ring(i, (k + 1) % sides), outward);
        }
    }
    return b.Build();
}

}  // namespace tw

/*
 * Checks generated meshes by geometry instead of by stored vertex lists, and checks the reading of
 * mesh specs. Two helpers carry the solid tests: one counts edges without a partner, the other
 * sums signed volume, and together they show that a surface is closed, turned outwards and of the
 * right size. Open shapes, splines and flat shapes are tested by bounds, normals and sample
 * counts. Specs go through FieldCodec first, and only accepted ones are passed to MeshLibrary to
 * be built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshShapes.h"

namespace {

constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: positive when every face looks outwards.
float SignedVolume(const tw::Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, of volume a · (b × c) / 6, and the parts
    // outside a closed surface cancel. The sum is kept in double so that many small terms of both
    // signs lose little precision.
    double v = 0.0;
    const auto& vs = m.Vertices();
    const auto& is = m.Indices();
    for (size_t i = 0; i < is.size(); i += 3)
        v += glm::dot(vs[is[i]].position, glm::cross(vs[is[i + 1]].position, vs[is[i + 2]].position)) / 6.0;
    return static_cast<float>(v);
}

// Closed and consistently turned: every directed edge (by position) is matched by its reverse.
size_t UnmatchedEdges(const tw::Mesh& m) {
    using Key = std::tuple<long, long, long>;
    // Positions are rounded to a grid of 0.0001, so vertices duplicated for separate normals count
    // as one point: 0.5 and 0.50001 both give 5000. Comparing indices instead would report a gap
    // along every hard edge.
    auto key = [](const glm::vec3& p) {
        return Key{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    // Holds the directed edges still waiting for their reverse, with a count because several faces
    // may use the same edge in the same direction.
    std::map<std::pair<Key, Key>, int> edges;
    const auto& vs = m.Vertices();
    const auto& is = m.Indices();
    for (size_t i = 0; i < is.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const Key a = key(vs[is[i + k]].position), b = key(vs[is[i + (k + 1) % 3]].position);
            // A triangle side whose ends round to the same point has no direction and would be its
            // own reverse, so it is left out.
            if (a == b) continue;
            auto rev = edges.find({b, a});
            // Each edge cancels one waiting reverse, and an entry that reaches zero is erased. A
            // closed box ends with an empty map; with one triangle removed, the three edges of its
            // neighbours would remain.
            if (rev != edges.end() && rev->second > 0) {
                if (--rev->second == 0) edges.erase(rev);
            } else {
                ++edges[{a, b}];
            }
        }
    size_t n = 0;
    for (auto& [e, c] : edges)
        n += static_cast<size_t>(c);
    return n;
}

TEST(MeshShapes, SolidsAreClosedFaceOutwardsAndHaveTheirVolume) {
    // Four points on a circle of radius 0.5, which the closed tube below joins into a ring.
    const std::vector<glm::vec3> hoop = {{0.5f, 0, 0}, {0, 0.5f, 0}, {-0.5f, 0, 0}, {0, -0.5f, 0}};
    struct Case {
        const char* name;
        std::unique_ptr<tw::Mesh> mesh;
        float volume;     // of the ideal solid
        float tolerance;  // relative, for the facets
    };
    // Volumes come from the ideal solids. The gear's 0.2 is 0.5 * 0.4, which lies between the
    // squared root radius 0.16 and the squared tip radius 0.25, with a wide tolerance for the
    // teeth. The hoop is its centre line's length, 2π * 0.5, times the tube's section, π * 0.0025.
    Case cases[] = {
        {"box", tw::MeshShapes::Box(), 1.0f, 1e-5f},
        {"box 2x1x3", tw::MeshShapes::Box({2, 1, 3}), 6.0f, 1e-5f},
        {"sphere", tw::MeshShapes::Sphere(), 4.0f / 3.0f * kPi * 0.125f, 0.06f},
        {"cylinder", tw::MeshShapes::Cylinder(), kPi * 0.25f * 2.0f, 0.02f},
        {"capsule", tw::MeshShapes::Capsule(), kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f, 0.04f},
        {"wedge", tw::MeshShapes::Wedge(), 0.5f, 1e-5f},
        {"ring", tw::MeshShapes::Ring(0.5f, 0.3f, 0.1f, 64), kPi * (0.25f - 0.09f) * 0.1f, 0.01f},
        {"ring with a gap", tw::MeshShapes::Ring(0.5f, 0.3f, 0.1f, 64, 180.0f), kPi * (0.25f - 0.09f) * 0.05f,
         0.01f},
        // Between the root disc and the tip disc, less the bore.
        {"gear", tw::MeshShapes::Gear(12, 0.5f, 0.4f, 0.1f, 0.1f), kPi * (0.2f - 0.01f) * 0.1f, 0.25f},
        {"gear without bore", tw::MeshShapes::Gear(8, 0.5f, 0.4f, 0.2f, 0.0f), kPi * 0.2f * 0.2f, 0.25f},
        {"capped tube", tw::MeshShapes::Tube({{0, 0, 0}, {1, 0, 0}}, 0.1f, 24), kPi * 0.01f * 1.0f, 0.02f},
        {"hoop", tw::MeshShapes::Tube(hoop, 0.05f, 16, 16, true), 2 * kPi * 0.5f * kPi * 0.0025f, 0.08f},
    };
    for (const Case& c : cases) {
        // ASSERT stops the test here, since the checks below dereference the mesh.
        ASSERT_TRUE(c.mesh) << c.name;
        EXPECT_EQ(UnmatchedEdges(*c.mesh), 0u) << c.name;
        // The tolerance is scaled by the volume: the sphere's 6 percent of about 0.524 allows
        // 0.031. A mesh turned inside out gives a negative volume and fails here, although its
        // edges all match.
        EXPECT_NEAR(SignedVolume(*c.mesh), c.volume, c.volume * c.tolerance) << c.name;
        for (const auto& v : c.mesh->Vertices())
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
    }
}

TEST(MeshShapes, OpenShapesAreSeenFromBothSidesOrOne) {
    // A chute (half a tube) is an open shell drawn from both sides: every face has a twin facing away.
    auto chute = tw::MeshShapes::Tube({{0, 0, 0}, {1, 0, 0}, {2, -0.5f, 0}}, 0.1f, 8, 4, false, 180.0f);
    // Twin faces with opposite winding add equal and opposite terms, so the sum is zero although
    // the shell is not closed.
    EXPECT_NEAR(SignedVolume(*chute), 0.0f, 1e-6f);
    EXPECT_EQ(chute->TriangleCount() % 2, 0u);
    // It opens upwards: a straight chute lies wholly below its axis, one radius deep.
    auto straight = tw::MeshShapes::Tube({{0, 0, 0}, {2, 0, 0}}, 0.1f, 8, 4, false, 180.0f);
    // The small allowance covers rounding at the rim, which lies at the height of the axis.
    EXPECT_LE(straight->BoundsMax().y, 1e-5f);
    EXPECT_NEAR(straight->BoundsMin().y, -0.1f, 1e-4f);
    // Plane and quad face where they say.
    const auto plane = tw::MeshShapes::Plane(), quad = tw::MeshShapes::Quad();
    for (const auto& v : plane->Vertices())
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    for (const auto& v : quad->Vertices())
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

TEST(MeshShapes, SplinePassesThroughEveryPoint) {
    const std::vector<glm::vec3> pts = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 2, 0}};
    const auto open = tw::MeshShapes::SampleSpline(pts, 5, false);
    // Three spans of 5 samples plus the final point make 16, so input point i is found at sample i
    // * 5.
    ASSERT_EQ(open.size(), 16u);
    for (size_t i = 0; i < pts.size(); ++i)
        EXPECT_LT(glm::distance(open[i * 5], pts[i]), 1e-5f) << i;
    const auto closed = tw::MeshShapes::SampleSpline(pts, 5, true);
    // Closing adds a fourth span from the last point back to the first, and the first point is not
    // repeated at the end: 4 * 5 = 20.
    ASSERT_EQ(closed.size(), 20u);
    EXPECT_LT(glm::distance(closed[15], pts[3]), 1e-5f);
}

TEST(MeshDef, NamesAndParametersAreCheckedBeforeBuilding) {
    struct Case {
        nlohmann::json desc;
        bool valid;
        const char* errorPart;
    };
    const Case cases[] = {
        {"sphere", true, ""},
        {{{"shape", "gear"}, {"teeth", 16}, {"outerRadius", 0.4}}, true, ""},
        {{{"shape", "tube"}, {"points", {{0, 0, 0}, {1, 0, 0}}}, {"arc", 180}}, true, ""},
        {"teapot", false, "unknown mesh \"teapot\""},
        {{{"shape", "gear"}, {"teeth", 2.5}}, false, "\"teeth\" must be a whole number"},
        // Built at once, so bounded: a billion segments or a radius beyond a float would exhaust or break it.
        {{{"shape", "sphere"}, {"segments", 1000000000}},
         false,
         "\"segments\" must be a whole number from 0 to 1024"},
        {{{"shape", "sphere"}, {"radius", 1e39}}, false, "\"radius\" must be a number from -1000 to 1000"},
        {{{"shape", "ring"}, {"radius", 1}}, false, "has no parameter \"radius\""},
        {{{"shape", "tube"}, {"points", {{0, 0, 0}}}}, false, "an array of 2 to 1024"},
        {{{"shape", "tube"}}, false, "needs \"points\""},
        {42, false, "expected a mesh name"},
    };
    // The least a reader needs: it keeps the last failure message, and resolves no references
    // because these specs contain none.
    struct Ctx : tw::ReadContext {
        std::string error;
        tw::Object* Resolve(std::string_view) override { return nullptr; }
        void Bind(tw::RefBase&, const tw::Object*) override {}
        void Fail(std::string message) override { error = std::move(message); }
    };
    for (const Case& c : cases) {
        // A new context for each case keeps an earlier message from satisfying a later check.
        Ctx ctx;
        tw::MeshDef desc;
        EXPECT_EQ(tw::FieldCodec<tw::MeshDef>::Read(c.desc, desc, ctx), c.valid) << c.desc.dump();
        EXPECT_NE(ctx.error.find(c.errorPart), std::string::npos) << ctx.error;
        // Refused specs never reach the library, so the sphere with a billion segments is not
        // built.
        if (c.valid) {
            EXPECT_NE(tw::MeshLibrary::Get(desc), nullptr) << c.desc.dump();
        }
    }
    // Equal specs share one mesh.
    tw::MeshDef a{"gear", {{"teeth", 9}}}, b{"gear", {{"teeth", 9}}};
    EXPECT_EQ(tw::MeshLibrary::Get(a), tw::MeshLibrary::Get(b));
    // One differing parameter must give another mesh, so the lookup has to take in the parameter
    // values as well as the shape's name.
    EXPECT_NE(tw::MeshLibrary::Get(a), tw::MeshLibrary::Get(tw::MeshDef{"gear", {{"teeth", 10}}}));
}

}  // namespace

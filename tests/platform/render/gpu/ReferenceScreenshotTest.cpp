/*
 * Draws one scene holding the mesh shapes under a single shared material and compares the rendered
 * picture with the stored reference named "meshes". A helper turns a shape description, a pose and
 * a region into a node with a mesh renderer; the test places the camera, fills the scene through
 * it, runs one world frame and then renders. Moving a shape, the camera or a colour, or resizing
 * the context, changes the picture being compared.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "support/render/OffscreenContext.h"
#include "support/render/ReferenceImage.h"

namespace {

// The description is either a bare shape name or a JSON object with a "shape" key plus parameters;
// euler is in degrees.
tw::MeshRenderer& Add(tw::Scene& scene, const nlohmann::json& desc, glm::vec3 at, glm::vec3 euler,
                      float scale, const std::shared_ptr<tw::Material>& m, glm::vec4 region) {
    tw::Node* n = scene.CreateRoot("Shape");
    n->SetPosition(at);
    n->SetRotation(glm::quat(glm::radians(euler)));
    n->SetLocalScale(glm::vec3(scale));
    auto* r = n->AddComponent<tw::MeshRenderer>();
    r->Mesh.shape = desc.is_string() ? desc.get<std::string>() : desc["shape"].get<std::string>();
    if (desc.is_object()) {
        r->Mesh.parameters = desc;
        // Only the copy loses the name, so the parameters hold nothing but shape settings such as
        // "teeth".
        r->Mesh.parameters.erase("shape");
    }
    r->SetSharedMaterial(m);
    // Set on the renderer, not the material, so shapes sharing one material can still show
    // different colours.
    r->SetColor(tw::Material::RegionId, region);
    return *r;
}

using tw::test::MatchesReference;

// Every mesh with the level shader, against the picture in tests/data/render.
TEST(ReferenceScreenshots, EveryMeshLitByTheLevelShader) {
    tw::test::OffscreenContext gl(240, 320);
    ASSERT_TRUE(gl.Ok());
    tw::World world;
    tw::Scene& scene = world.CreateScene("showcase");
    tw::Node* camNode = scene.CreateRoot("Camera");
    camNode->SetPosition({0, 1.0f, -8.5f});
    // Tilted 5 degrees down, the view axis meets z = 0 at about y = 1 - 8.5 * tan(5°) = 0.26,
    // between the top row at 2.6 and the plane at -1.4.
    camNode->SetRotation(glm::quat(glm::radians(glm::vec3(5, 0, 0))));
    auto* cam = camNode->AddComponent<tw::Camera>();
    cam->FieldOfView = 40;
    cam->BackgroundColor = {0.11f, 0.13f, 0.19f, 1};
    auto level = std::make_shared<tw::Material>();
    level->SetColor(tw::Material::LevelColorId, {0.24f, 0.47f, 0.85f, 1});
    level->SetColor(tw::Material::AccentColorId, {0.98f, 0.72f, 0.22f, 1});
    level->SetColor(tw::Material::ColorId, {0.93f, 0.91f, 0.86f, 1});
    const glm::vec4 body{0, 0, 1, 0}, accent{0, 1, 0, 0}, plain{1, 0, 0, 0};
    Add(scene, "box", {-1.6f, 2.6f, 0}, {20, 30, 0}, 0.9f, level, body);
    Add(scene, "sphere", {0, 2.6f, 0}, {0, 0, 0}, 1.0f, level, accent);
    Add(scene, "cylinder", {1.6f, 2.6f, 0}, {15, 0, 0}, 0.5f, level, plain);
    Add(scene, "capsule", {-1.6f, 1.0f, 0}, {0, 0, 30}, 0.45f, level, accent);
    Add(scene, "wedge", {0, 1.0f, 0}, {0, -40, 0}, 1.0f, level, body);
    // A braced list whose entries are all pairs led by a string becomes a JSON object, which takes
    // the parameter branch of Add.
    Add(scene, {{"shape", "ring"}, {"segments", 40}}, {1.6f, 1.0f, 0}, {-20, 0, 0}, 1.1f, level, accent);
    Add(scene, {{"shape", "gear"}, {"teeth", 14}, {"thickness", 0.2}}, {-1.6f, -0.6f, 0}, {0, 25, 0}, 1.1f,
        level, body);
    // The points start with numbers, not strings, so they stay a nested array.
    Add(scene,
        {{"shape", "tube"}, {"points", {{-0.5, -0.3, 0}, {0, 0.35, 0.2}, {0.5, -0.3, 0}}}, {"radius", 0.12}},
        {0, -0.6f, 0}, {0, 0, 0}, 1.0f, level, plain);
    Add(scene,
        {{"shape", "tube"}, {"points", {{-0.5, 0, 0}, {0.5, -0.2, 0}}}, {"radius", 0.25}, {"arc", 180}},
        {1.6f, -0.5f, 0}, {-35, 0, 0}, 1.0f, level, body);
    Add(scene, "plane", {0, -1.4f, 0.5f}, {0, 0, 0}, 5.0f, level, plain);
    world.Frame(0.0);
    gl.GetRenderer().Render(world);
    EXPECT_TRUE(MatchesReference(gl.GetRenderer(), "meshes"));
}

}  // namespace

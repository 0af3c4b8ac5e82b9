#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace tw::testing {
namespace {

PhysicsSettings BallIgnoresGhosts() {
    std::vector<std::string> names(10);
    names[8] = "Ball";
    names[9] = "Ghost";
    std::string error;
    EXPECT_TRUE(tw::Layers::SetNames(names, error)) << error;
    PhysicsSettings s;
    EXPECT_EQ(
        s.ReadJson(nlohmann::json::parse(R"({"collisionMatrix": {"ignore": [["Ball", "Ghost"], [9, 9]]}})")),
        "");
    tw::Layers::ResetToBuiltIn();
    return s;
}

struct LayerMatrix : PhysicsTest {
    LayerMatrix() : PhysicsTest(BallIgnoresGhosts()) {}
};

TEST_F(LayerMatrix, MatrixReadByNameOrNumberAndKeptSymmetric) {
    const PhysicsSettings& s = physics->Settings();
    EXPECT_FALSE(s.Collides(8, 9));
    EXPECT_FALSE(s.Collides(9, 8));
    EXPECT_FALSE(s.Collides(9, 9));
    EXPECT_TRUE(s.Collides(8, 8));
    EXPECT_TRUE(s.Collides(0, 9));
}

TEST_F(LayerMatrix, IgnoredLayersPassThroughEachOtherAndLayerChangesApply) {
    BoxCollider* floor = Box({0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 1.0f}, "Floor");
    floor->GetNode()->Layer = 9;
    RigidBody* ball = Ball({0.0f, 0.05f, 0.0f});
    ball->GetNode()->Layer = 8;
    Step(10);
    EXPECT_LT(ball->GetNode()->Position().y, 0.0f) << "Ball does not collide with Ghost";
    floor->GetNode()->Layer = 0;
    ball->GetNode()->SetPosition({0.0f, 0.05f, 0.0f});
    ball->SetVelocity({});
    Step(40);
    EXPECT_NEAR(ball->GetNode()->Position().y, kBallRadius, 0.001f);
}

TEST(PhysicsSettingsJson, BadEntriesAreNamedAndLeaveTheDefaults) {
    struct Case {
        const char* json;
        const char* errorPart;
    };
    const Case cases[] = {
        {R"({"collisionMatrix": {"ignore": [["Default", "Nowhere"]]}})",
         "\"collisionMatrix.ignore\"[0] names a layer"},
        {R"({"collisionMatrix": {"ignore": [[1, 32]]}})", "[0] names a layer"},
        {R"({"collisionMatrix": {"ignore": [[1]]}})", "must be a pair"},
        {R"({"collisionMatrix": []})", "must be an object"},
        {R"({"gravity": [0, -9.81]})", "\"gravity\" must be an array of 3 numbers"},
        {R"({"contactOffset": "small"})", "\"contactOffset\" must be a number"},
        {R"({"solverIterations": 0})", "\"solverIterations\""},
    };
    for (const Case& c : cases) {
        PhysicsSettings s;
        const std::string error = s.ReadJson(nlohmann::json::parse(c.json));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.json << " -> " << error;
        EXPECT_TRUE(s.Collides(1, 1));
        EXPECT_FLOAT_EQ(s.Gravity.y, -9.81f);
    }
}

TEST(PhysicsSettingsJson, ShippedSettingsFileReads) {
    const std::string path = std::string(TW_SOURCE_DIR) + "/content/physics.json";
    ASSERT_TRUE(tw::Layers::LoadFile(path));
    PhysicsSettings s;
    EXPECT_EQ(s.ReadFile(path), "");
    EXPECT_FALSE(s.Collides(tw::Layers::NameToLayer("Decor"), tw::Layers::NameToLayer("Ball")));
    tw::Layers::ResetToBuiltIn();
}

}  // namespace
}  // namespace tw::testing

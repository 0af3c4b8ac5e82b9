/*
 * Checks how physics settings are read from JSON and how the layer collision matrix then steers
 * the simulation. Layer names resolve through the static table in tw::Layers, so a test that reads
 * names fills that table first, reads the settings, and puts the built-in names back. The fixture
 * tests run a PhysicsWorld on such settings, while the JSON tests need no world and look at the
 * returned error text and at the values left in the settings. A successful read returns an empty
 * string.
 */
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/content/LayerNames.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace tw::test {
namespace {

// Builds settings in which layers 8 and 9 ignore each other and layer 9 ignores itself. The names
// must be set before ReadJson, which looks up "Ball" and "Ghost", and may be reset afterwards
// because the tests query the matrix by number.
PhysicsSettings BallIgnoresGhosts() {
    std::vector<std::string> names(10);
    names[8] = "Ball";
    names[9] = "Ghost";
    std::string error;
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function has
    // to return settings.
    EXPECT_TRUE(tw::Layers::SetNames(names, error)) << error;
    PhysicsSettings s;
    EXPECT_EQ(
        s.ReadJson(nlohmann::json::parse(R"({"collisionMatrix": {"ignore": [["Ball", "Ghost"], [9, 9]]}})")),
        "");
    tw::Layers::ResetToBuiltIn();
    return s;
}

// The settings are made as the base constructor's argument, so they are complete before the
// PhysicsWorld that takes them is created.
struct LayerMatrix : PhysicsTest {
    LayerMatrix() : PhysicsTest(BallIgnoresGhosts()) {}
};

TEST_F(LayerMatrix, MatrixReadByNameOrNumberAndKeptSymmetric) {
    const PhysicsSettings& s = physics->Settings();
    EXPECT_FALSE(s.Collides(8, 9));
    // Only the pair 8, 9 was listed, so this order holds only if reading fills both halves of the
    // matrix.
    EXPECT_FALSE(s.Collides(9, 8));
    EXPECT_FALSE(s.Collides(9, 9));
    EXPECT_TRUE(s.Collides(8, 8));
    EXPECT_TRUE(s.Collides(0, 9));
}

TEST_F(LayerMatrix, IgnoredLayersPassThroughEachOtherAndLayerChangesApply) {
    // The box is 0.1 high and centred at -0.05, which puts its top at y = 0.
    BoxCollider* floor = Box({0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 1.0f}, "Floor");
    floor->GetNode()->SetLayer(9);
    RigidBody* ball = Ball({0.0f, 0.05f, 0.0f});
    ball->GetNode()->SetLayer(8);
    // Ten steps are 0.2 s, in which free fall covers about 0.2 m, far more than the 0.05 m down to
    // the floor's top.
    Step(10);
    EXPECT_LT(ball->GetNode()->Position().y, 0.0f) << "Ball does not collide with Ghost";
    // Layer 0 is in no ignored pair, so the same floor must now stop the ball, although both
    // bodies already exist in the world.
    floor->GetNode()->SetLayer(0);
    ball->GetNode()->SetPosition({0.0f, 0.05f, 0.0f});
    // Without this the ball would start its second fall with the speed of the first, about 2 m/s.
    ball->SetVelocity({});
    Step(40);
    EXPECT_NEAR(ball->GetNode()->Position().y, kBallRadius, 0.001f);
}

TEST(PhysicsSettingsJson, BadEntriesAreNamedAndLeaveTheDefaults) {
    struct Case {
        const char* json;
        const char* errorPart;
    };
    // 32 is refused as a layer number, 2147483648 is one more than a 32-bit int holds, and 1e39 is
    // finite as a double but too large for a float.
    const Case cases[] = {
        {R"({"collisionMatrix": {"ignore": [["Default", "Nowhere"]]}})",
         "\"collisionMatrix.ignore\"[0] names a layer"},
        {R"({"collisionMatrix": {"ignore": [[1, 32]]}})", "[0] names a layer"},
        {R"({"collisionMatrix": {"ignore": [[1]]}})", "must be a pair"},
        {R"({"collisionMatrix": []})", "must be an object"},
        {R"({"gravity": [0, -9.81]})", "\"gravity\" must be an array of 3 numbers"},
        {R"({"contactOffset": "small"})", "\"contactOffset\" must be a number"},
        {R"({"solverIterations": 0})", "\"solverIterations\""},
        // Values a world cannot work with: a solver iterating 10^9 times a step hangs the game.
        {R"({"solverIterations": 1000000000})", "\"solverIterations\" must be a whole number from 1 to 1000"},
        {R"({"solverIterations": 2147483648})", "\"solverIterations\" must be a whole number from 1 to 1000"},
        {R"({"solverIterations": 1e9})", "\"solverIterations\" must be a whole number from 1 to 1000"},
        {R"({"gravity": [0, 1e39, 0]})", "each from -1000 to 1000"},
        {R"({"collisionMargin": -0.001})", "\"collisionMargin\" must be a number from 0 to 1"},
        {R"({"contactBreakingThreshold": 0})", "\"contactBreakingThreshold\" must be a number above 0"},
        {R"({"sleepThreshold": 1e300})", "\"sleepThreshold\" must be a number from 0 to 1000"},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so the two checks after the read show that a refused entry
        // left the defaults in place.
        PhysicsSettings s;
        const std::string error = s.ReadJson(nlohmann::json::parse(c.json));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.json << " -> " << error;
        EXPECT_TRUE(s.Collides(1, 1));
        EXPECT_FLOAT_EQ(s.Gravity.y, -9.81f);
    }
}

// The file itself: what no reading of it may do is throw; each is one line naming the file.
TEST(PhysicsSettingsJson, HostileFilesAreRefusedWithALine) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "physics_hostile";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "physics.json";
    struct Case {
        std::string text;  // empty: a folder in the file's place
        const char* errorPart;
    };
    const Case cases[] = {
        {R"({"gravity": [0, -1e400, 0]})", "number overflow"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 256 levels"},
        {R"({"solverIterations": 10, "solverIterations": 20})", "duplicate key"},
        {"", "is not a regular file"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind, since a directory cannot be created where a
        // regular file stands.
        std::filesystem::remove_all(file);
        // The temporary stream is closed at the end of its statement, so the text is on disk
        // before ReadFile opens it.
        if (c.text.empty())
            std::filesystem::create_directories(file);
        else
            std::ofstream(file) << c.text;
        PhysicsSettings s;
        const std::string error = s.ReadFile(file);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_NE(error.find("physics.json"), std::string::npos) << error;
        EXPECT_EQ(s.SolverIterations, PhysicsSettings().SolverIterations);
    }
}

TEST(PhysicsSettingsJson, ShippedSettingsFileReads) {
    const std::string path = std::string(TW_SOURCE_DIR) + "/content/physics.json";
    // The matrix in this file may refer to layers by name, so the names are loaded from the same
    // path before the settings.
    ASSERT_TRUE(tw::LoadLayerNames(path));
    PhysicsSettings s;
    EXPECT_EQ(s.ReadFile(path), "");
    EXPECT_FALSE(s.Collides(tw::Layers::NameToLayer("Decor"), tw::Layers::NameToLayer("Ball")));
    tw::Layers::ResetToBuiltIn();
}

}  // namespace
}  // namespace tw::test

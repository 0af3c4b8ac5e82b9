#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace tw {

// Tuning of one physics world. The defaults suit the game's scale: a ball about 1.5 cm across in a
// machine about a metre wide. Bullet's own defaults (4 cm margins, 2 cm contact breaking, sleep below
// 0.8 m/s) are larger than the ball and would float it above floors and freeze it mid-roll.
struct PhysicsSettings {
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    // Metres. Shapes whose margin Bullet adds outside (hulls, meshes) grow by this much; spheres and
    // capsules are exact whatever it is.
    float CollisionMargin = 0.0005f;
    // Metres: contact points further apart than this are dropped.
    float ContactBreakingThreshold = 0.002f;
    // Metres: two colliders count as touching (collision callbacks) within this distance.
    float ContactOffset = 0.0005f;
    // Mass-normalised kinetic energy (J/kg, ½v²) below which a body may fall asleep; a body's own
    // SleepThreshold (when not negative) overrides it.
    float SleepThreshold = 0.00005f;
    int SolverIterations = 10;
    // Row n: the layers that layer n collides with. Kept symmetric.
    std::array<LayerMask, kLayerCount> CollisionMatrix;

    PhysicsSettings() { CollisionMatrix.fill(kAllLayers); }

    bool Collides(int layerA, int layerB) const;
    void SetCollides(int layerA, int layerB, bool collides);

    // Reads the "collisionMatrix" (and the optional "gravity", "collisionMargin", "contactBreakingThreshold",
    // "contactOffset", "sleepThreshold", "solverIterations") of a physics.json document:
    //   "collisionMatrix": { "ignore": [["Ball", "Decor"], ["Decor", "Decor"]] }
    // Layers are named as in its "layers" list (load that first, with LoadLayerNames), or numbered 0..31.
    // Values out of the ranges a world can work with are refused. Unknown keys are ignored. Returns an
    // error text naming the offending entry (and keeps the defaults) on bad data; empty on success.
    std::string ReadJson(const nlohmann::json& document);
    // The same from a file; a missing file is not an error (defaults stay).
    std::string ReadFile(const std::filesystem::path& path);
};

}  // namespace tw

/*
 * Reads and checks the tuning of a physics world, and keeps the table of which layers collide. A
 * file is parsed to JSON, each known key is tested against its range, and the values are gathered
 * in a copy that replaces the settings only once the whole document has passed. The first bad
 * entry ends the reading with an error text.
 */
#include "platform/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/content/JsonDocument.h"
#include "platform/os/Format.h"
#include "platform/reflect/JsonNumbers.h"
#include "platform/scene/Layers.h"

namespace tw {

namespace {

// The layer a matrix entry names: a number, or a layer name (Layers, read from the same file's "layers").
std::optional<int> LayerOf(const nlohmann::json& entry) {
    // The range is tested at 64 bits before narrowing, so 4294967296 is refused instead of turning
    // into layer 0.
    if (entry.is_number_integer()) {
        const int64_t n = entry.get<int64_t>();
        if (n >= 0 && n < kLayerCount) return static_cast<int>(n);
        return std::nullopt;
    }
    if (!entry.is_string()) return std::nullopt;
    const int layer = Layers::NameToLayer(entry.get<std::string>());
    return layer >= 0 ? std::optional<int>(layer) : std::nullopt;
}

// The ranges a physics world can work with; beyond them Bullet hangs (a solver iterating 10^9 times a
// step), explodes or puts everything to sleep. Shared by the game and the validator, which both read here.
constexpr float kMaxGravity = 1000.0f;         // m/s², about a hundred times the Earth's
constexpr float kMaxDistance = 1.0f;           // metres, for margins and thresholds
constexpr float kMaxSleepThreshold = 1000.0f;  // J/kg
constexpr int kMaxSolverIterations = 1000;

// Leaves `out` alone and succeeds when the key is absent. With minExclusive the lower bound itself
// is refused: a contactBreakingThreshold of 0 fails, while a collisionMargin of 0 passes.
bool ReadFloat(const nlohmann::json& doc, const char* key, float& out, float min, float max,
               bool minExclusive, std::string& error) {
    if (!doc.contains(key)) return true;
    float value = 0.0f;
    if (!ReadJsonNumber(doc[key], value) || value < min || (minExclusive && value == min) || value > max) {
        error = std::string("\"") + key + "\" must be a number " + (minExclusive ? "above " : "from ") +
                Format("{0}", min) + (minExclusive ? " and at most " : " to ") + Format("{0}", max) +
                " (found " + doc[key].dump() + ")";
        return false;
    }
    out = value;
    return true;
}

}  // namespace

// Bit layerB of row layerA holds the answer; a layer outside 0..31 collides with nothing, which
// also keeps the shift in range.
bool PhysicsSettings::Collides(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return (CollisionMatrix[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

// Writes both rows to keep the matrix symmetric: for layers 2 and 5, bit 5 of row 2 and bit 2 of
// row 5. Layers out of range are ignored.
void PhysicsSettings::SetCollides(int layerA, int layerB, bool collides) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
    auto set = [collides](LayerMask& row, int bit) {
        if (collides)
            row |= (1u << bit);
        else
            row &= ~(1u << bit);
    };
    set(CollisionMatrix[static_cast<size_t>(layerA)], layerB);
    set(CollisionMatrix[static_cast<size_t>(layerB)], layerA);
}

std::string PhysicsSettings::ReadJson(const nlohmann::json& doc) {
    if (!doc.is_object()) return "the physics settings must be a JSON object";
    // Work happens on a copy of the current values, so absent keys keep them and an early return
    // leaves this object unchanged.
    PhysicsSettings read = *this;
    std::string error;
    if (doc.contains("gravity")) {
        const auto& g = doc["gravity"];
        glm::vec3 gravity(0.0f);
        bool ok = g.is_array() && g.size() == 3;
        // Stops at the first component that is no number or is out of range.
        for (int i = 0; ok && i < 3; ++i)
            ok = ReadJsonNumber(g[static_cast<size_t>(i)], gravity[i], -kMaxGravity, kMaxGravity);
        if (!ok)
            return Format("\"gravity\" must be an array of 3 numbers, each from -{0} to {0} m/s²",
                          kMaxGravity);
        read.Gravity = gravity;
    }
    if (!ReadFloat(doc, "collisionMargin", read.CollisionMargin, 0.0f, kMaxDistance, false, error) ||
        !ReadFloat(doc, "contactBreakingThreshold", read.ContactBreakingThreshold, 0.0f, kMaxDistance, true,
                   error) ||
        !ReadFloat(doc, "contactOffset", read.ContactOffset, 0.0f, kMaxDistance, false, error) ||
        !ReadFloat(doc, "sleepThreshold", read.SleepThreshold, 0.0f, kMaxSleepThreshold, false, error))
        return error;
    if (doc.contains("solverIterations") &&
        !ReadJsonNumber(doc["solverIterations"], read.SolverIterations, 1, kMaxSolverIterations))
        return Format("\"solverIterations\" must be a whole number from 1 to {0} (found {1})",
                      kMaxSolverIterations, doc["solverIterations"].dump());
    if (doc.contains("collisionMatrix")) {
        const auto& matrix = doc["collisionMatrix"];
        if (!matrix.is_object()) return "\"collisionMatrix\" must be an object with an \"ignore\" list";
        if (matrix.contains("ignore")) {
            const auto& ignore = matrix["ignore"];
            if (!ignore.is_array())
                return "\"collisionMatrix.ignore\" must be a list of [layer, layer] pairs";
            // Entries only clear bits. Pairs already ignored before the call stay ignored, and
            // repeating a pair or reversing its order changes nothing.
            for (size_t i = 0; i < ignore.size(); ++i) {
                const auto& pair = ignore[i];
                const std::string where = "\"collisionMatrix.ignore\"[" + std::to_string(i) + "]";
                if (!pair.is_array() || pair.size() != 2) return where + " must be a pair [layer, layer]";
                const auto a = LayerOf(pair[0]);
                const auto b = LayerOf(pair[1]);
                if (!a || !b)
                    return where + " names a layer that has no name in \"layers\" and is no number 0..31: " +
                           pair.dump();
                read.SetCollides(*a, *b, false);
            }
        }
    }
    *this = read;
    return {};
}

std::string PhysicsSettings::ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the reader, instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    std::string error;
    std::optional<JsonDocument> doc = JsonDocument::ReadFile(path, path.string(), error);
    if (!doc) return error;
    error = ReadJson(doc->Root());
    // The path is put in front so that the message tells which file holds the bad entry.
    return error.empty() ? error : path.string() + ": " + error;
}

}  // namespace tw

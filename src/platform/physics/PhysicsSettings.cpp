#include "platform/physics/PhysicsSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/scene/Layers.h"

namespace tw {

namespace {

// The layer a matrix entry names: a number, or a layer name (Layers, read from the same file's "layers").
std::optional<int> LayerOf(const nlohmann::json& entry) {
    if (entry.is_number_integer()) {
        const int64_t n = entry.get<int64_t>();
        if (n >= 0 && n < kLayerCount) return static_cast<int>(n);
        return std::nullopt;
    }
    if (!entry.is_string()) return std::nullopt;
    const int layer = Layers::NameToLayer(entry.get<std::string>());
    return layer >= 0 ? std::optional<int>(layer) : std::nullopt;
}

bool ReadFloat(const nlohmann::json& doc, const char* key, float& out, std::string& error) {
    if (!doc.contains(key)) return true;
    if (!doc[key].is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = doc[key].get<float>();
    return true;
}

}  // namespace

bool PhysicsSettings::Collides(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return (CollisionMatrix[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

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
    PhysicsSettings read = *this;
    std::string error;
    if (doc.contains("gravity")) {
        const auto& g = doc["gravity"];
        if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
            return "\"gravity\" must be an array of 3 numbers";
        read.Gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
    }
    if (!ReadFloat(doc, "collisionMargin", read.CollisionMargin, error) ||
        !ReadFloat(doc, "contactBreakingThreshold", read.ContactBreakingThreshold, error) ||
        !ReadFloat(doc, "contactOffset", read.ContactOffset, error) ||
        !ReadFloat(doc, "sleepThreshold", read.SleepThreshold, error))
        return error;
    if (doc.contains("solverIterations")) {
        if (!doc["solverIterations"].is_number_integer() || doc["solverIterations"].get<int>() < 1)
            return "\"solverIterations\" must be a whole number of at least 1";
        read.SolverIterations = doc["solverIterations"].get<int>();
    }
    if (doc.contains("collisionMatrix")) {
        const auto& matrix = doc["collisionMatrix"];
        if (!matrix.is_object()) return "\"collisionMatrix\" must be an object with an \"ignore\" list";
        if (matrix.contains("ignore")) {
            const auto& ignore = matrix["ignore"];
            if (!ignore.is_array())
                return "\"collisionMatrix.ignore\" must be a list of [layer, layer] pairs";
            for (size_t i = 0; i < ignore.size(); ++i) {
                const auto& pair = ignore[i];
                const std::string where = "\"collisionMatrix.ignore\"[" + std::to_string(i) + "]";
                if (!pair.is_array() || pair.size() != 2) return where + " must be a pair [layer, layer]";
                const auto a = LayerOf(pair[0]);
                const auto b = LayerOf(pair[1]);
                if (!a || !b)
                    return where +
                           " names a layer that has no name in \"layers\" and is no number 0..31: " + pair.dump();
                read.SetCollides(*a, *b, false);
            }
        }
    }
    if (read.CollisionMargin < 0.0f || read.ContactBreakingThreshold <= 0.0f || read.ContactOffset < 0.0f)
        return "margins and thresholds must not be negative";
    *this = read;
    return {};
}

std::string PhysicsSettings::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return {};
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return path.string() + ": " + e.what();
    }
    std::string error = ReadJson(doc);
    return error.empty() ? error : path.string() + ": " + error;
}

}  // namespace tw

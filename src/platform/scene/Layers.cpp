/*
 * Keeps one process-wide table of layer names, searched by name or indexed by number. A settings
 * document is first copied into a list, then checked as a whole, and only then written over the
 * table, so a rejected list leaves the old names in force.
 */
#include "platform/scene/Layers.h"

#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/os/Log.h"

namespace tw {

namespace {

std::array<std::string, Layers::Count> BuiltIn() {
    std::array<std::string, Layers::Count> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, Layers::Count>& Names() {
    // Built on first use, so a lookup during static initialisation already finds the built-in
    // names.
    static std::array<std::string, Layers::Count> names = BuiltIn();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed layer, which is 3 in the built-in
    // table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    // The view points into the table, so it must not be kept across SetNames or ResetToBuiltIn.
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetNames(std::span<const std::string> names, std::string& error) {
    if (names.size() > static_cast<size_t>(Count)) {
        error = "there are only 32 layers, " + std::to_string(names.size()) + " names given";
        return false;
    }
    // Compares each name with the earlier ones; empty names may repeat. For "A", "", "A" the error
    // names layers 0 and 2.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (!names[i].empty() && names[i] == names[j]) {
                error = "layer name \"" + names[i] + "\" given to layers " + std::to_string(j) + " and " +
                        std::to_string(i);
                return false;
            }
    auto& table = Names();
    // Runs over the whole table, so a short list also clears what follows it: a single name leaves
    // layers 1 to 31 unnamed.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = i < names.size() ? names[i] : std::string();
    return true;
}

void Layers::ResetToBuiltIn() {
    Names() = BuiltIn();
}

bool Layers::ReadJson(const nlohmann::json& doc, std::string_view where) {
    // A document without the key is not an error, and the current names stay.
    if (!doc.is_object() || !doc.contains("layers")) return true;
    const auto& layers = doc["layers"];
    if (!layers.is_array()) {
        Log::Error(std::string(where) +
                   ": \"layers\" must be an array of up to 32 names (layer number = position); layer "
                   "names unchanged");
        return false;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].is_string()) {
            Log::Error(std::string(where) + ": layers/" + std::to_string(i) +
                       " must be a string (\"\" for an unnamed layer); layer "
                       "names unchanged");
            return false;
        }
        names.push_back(layers[i].get<std::string>());
    }
    std::string error;
    if (!SetNames(names, error)) {
        Log::Error(std::string(where) + ": " + error + "; layer names unchanged");
        return false;
    }
    return true;
}

}  // namespace tw

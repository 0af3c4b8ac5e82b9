#pragma once
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tw {

// The 32 physics layers and their names. Scene files may name a node's layer instead of giving its
// number; the physics settings file names them. Until a file is loaded the usual built-in names hold:
// 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
// Set the names at start-up, before any scene loads: loader threads read them without a lock.
class Layers {
public:
    static constexpr int Count = 32;

    // The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed layer or a number outside 0..31.
    static std::string_view LayerToName(int layer);

    // Replaces every name: names[i] names layer i, an empty string leaves it unnamed. False (and the
    // names unchanged) when there are more than 32 or a name repeats; `error` says which.
    static bool SetNames(std::span<const std::string> names, std::string& error);
    static void ResetToBuiltIn();

    // Takes the "layers" array of a parsed physics settings file (other keys belong to the physics room);
    // LoadLayerNames (content/) reads the file. A malformed list is logged as one error naming `where` and
    // changes nothing.
    static bool ReadJson(const nlohmann::json& document, std::string_view where);
};

}  // namespace tw

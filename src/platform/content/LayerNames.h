#pragma once
#include <filesystem>

namespace tw {

// Reads the layer names of a physics settings file (its "layers" array, see Layers::ReadJson) under the
// rules of every file read (JsonDocument). A missing file keeps the current names; a malformed or
// unreadable one is logged as one error and changes nothing.
bool LoadLayerNames(const std::filesystem::path& physicsFile);

}  // namespace tw

/*
 * Passes the parsed root of a physics file to Layers::ReadJson and returns its verdict; a failed
 * read is logged and returns false.
 */
#include "platform/content/LayerNames.h"

#include "platform/content/JsonDocument.h"
#include "platform/os/Log.h"
#include "platform/scene/Layers.h"

namespace tw {

bool LoadLayerNames(const std::filesystem::path& physicsFile) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still goes on to ReadFile.
    if (!std::filesystem::exists(std::filesystem::symlink_status(physicsFile, ec))) return true;
    const std::string where = physicsFile.filename().string();
    std::string error;
    std::optional<JsonDocument> doc = JsonDocument::ReadFile(physicsFile, where, error);
    if (!doc) {
        Log::Error(error + "; layer names unchanged");
        return false;
    }
    return Layers::ReadJson(doc->Root(), where);
}

}  // namespace tw

/*
 * Turns a resource path into a content file name and hands it to AssetKinds::Load with the folder
 * set through Use, or failing that the one of the current SceneLoading.
 */
#include "platform/content/Resources.h"

#include <cctype>

#include "platform/content/AssetKinds.h"
#include "platform/content/SceneLoading.h"

namespace tw {

namespace {
// Built on first call, so it works whatever the order of static initialisation.
std::optional<ContentPaths>& Override() {
    static std::optional<ContentPaths> paths;
    return paths;
}
}  // namespace

std::string Resources::FileOf(std::string_view resourcePath) {
    std::string out(resourcePath);
    const size_t lastSlash = out.rfind('/');
    // "UI/Main/Title" gives "ui/main/Title.json"; a path without a slash keeps its case
    // throughout.
    if (lastSlash != std::string::npos)
        for (size_t i = 0; i < lastSlash; ++i)
            out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out + ".json";
}

const void* Resources::Load(std::string_view kind, std::string_view resourcePath, std::string& error) {
    const ContentPaths* paths = nullptr;
    if (Override())
        paths = &*Override();
    else if (const SceneLoading* loading = SceneLoading::Current())
        paths = &loading->Paths();
    if (!paths) {
        error = "no content folder to load \"" + std::string(resourcePath) + "\" from";
        return nullptr;
    }
    return AssetKinds::Load(kind, *paths, FileOf(resourcePath), error);
}

void Resources::Use(std::optional<ContentPaths> paths) {
    Override() = std::move(paths);
}

}  // namespace tw

#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/ContentPaths.h"

namespace tw {

// Authored assets that code (not a scene field) loads by resource path, such as the string table
// "Localisation/LocalisedStrings". A resource path names a JSON file of the content folder: its folders
// in lower case, its name as written, ".json" appended ("localisation/LocalisedStrings.json"). The
// content folder is the scene loader's, unless one is set with Use (tests, tools).
class Resources {
public:
    static std::string FileOf(std::string_view resourcePath);
    // The asset of `kind` (a kind registered with AssetKinds), loaded once; null with the reason in
    // `error` when there is no content folder, no such file, or the file is bad.
    static const void* Load(std::string_view kind, std::string_view resourcePath, std::string& error);
    template <class T>
    static const T* Load(std::string_view resourcePath, std::string& error) {
        return static_cast<const T*>(Load(T::AssetKind, resourcePath, error));
    }
    // A content folder for code that runs without a scene loader; nullopt goes back to the loader's.
    static void Use(std::optional<ContentPaths> paths);
};

}  // namespace tw

#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The content folder (scenes, prefabs, the build list, banks) and the only way to turn a content path
// written in a file ("prefabs/flipper.json") into a file to open. Content paths are relative to the
// root and cannot leave it: no absolute paths, no "..", no symlink pointing outside, so a scene file
// cannot make the game read an arbitrary file.
class ContentPaths {
public:
    // Larger content files are refused rather than read into memory.
    static constexpr size_t MaxFileBytes = 64u << 20;

    // The content folder of this run, first match wins:
    //   `setting` (the --content option), the TW_CONTENT_DIR environment variable (each must name a
    //   folder), then, from the executable's folder upwards, a "content" folder holding build.json (a
    //   build tree) or "share/trundleworks" holding it (an installed copy: bin/ beside share/), then
    //   "trundleworks" in each folder of XDG_DATA_DIRS (default /usr/local/share:/usr/share).
    static std::optional<ContentPaths> Find(std::string_view setting, std::string& error);
    // The same search with its inputs given (tests): `environment` may be null; `dataDirs` is a
    // colon-separated list, searched as given (no default).
    static std::optional<ContentPaths> Search(std::string_view setting, const char* environment,
                                              const std::filesystem::path& executableDir, std::string& error,
                                              std::string_view dataDirs = {});
    // A content folder known by path; it must exist.
    static std::optional<ContentPaths> At(const std::filesystem::path& folder, std::string& error);

    // The canonical root folder.
    const std::filesystem::path& Root() const { return root_; }

    // The file a content path names, or nullopt with the reason in `why`. Does not require the file to
    // exist; symlinks along the existing part of the path are followed and must stay inside the root.
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::string& why) const;
    // Reads a whole regular file named by a content path.
    bool Read(std::string_view path, std::string& out, std::string& why) const;

private:
    explicit ContentPaths(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
};

}  // namespace tw

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class ContentPaths;

// The scenes of the build by build index, from content/build.json:
//   { "scenes": ["scenes/core.json", "scenes/capture.json", "scenes/tutorial.json", "scenes/level1.json"] }
// Index 0 is the core scene, 1 the capture scene, 2 the tutorial, and level n is at n + 3.
class BuildList {
public:
    static constexpr const char* FileName = "build.json";

    // Reads build.json of the content folder; on a missing or malformed file returns nullopt with one
    // message naming file, line, column and entry in `error`.
    static std::optional<BuildList> Load(const ContentPaths& paths, std::string& error);
    // The same from text; `fileName` names it in messages.
    static std::optional<BuildList> Parse(std::string_view fileName, std::string text, std::string& error);

    BuildList() = default;
    explicit BuildList(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {}

    int Count() const { return static_cast<int>(scenes_.size()); }
    bool Contains(int buildIndex) const { return buildIndex >= 0 && buildIndex < Count(); }
    // The scene path at `buildIndex`; empty when there is none.
    std::string_view PathOf(int buildIndex) const;
    // The build index of a scene path, or -1 when it is not in the build.
    int IndexOf(std::string_view path) const;

private:
    std::vector<std::string> scenes_;
};

}  // namespace tw

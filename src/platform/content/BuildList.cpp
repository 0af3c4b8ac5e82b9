/*
 * Turns the JSON text of the build list into a vector of scene paths in which a path's position is
 * its build index, and looks entries up in both directions. Load reads the text through
 * ContentPaths and hands it to Parse, which returns a complete list or stops at the first fault
 * with one located line in `error`. Parse refuses an empty list and repeated paths, so a path in a
 * parsed list has exactly one index.
 */
#include "platform/content/BuildList.h"

#include "platform/content/ContentPaths.h"
#include "platform/content/JsonDocument.h"

namespace tw {

std::optional<BuildList> BuildList::Load(const ContentPaths& paths, std::string& error) {
    std::string text, why;
    if (!paths.Read(FileName, text, why)) {
        error = std::string(FileName) + ": " + why;
        return std::nullopt;
    }
    return Parse(FileName, std::move(text), error);
}

std::optional<BuildList> BuildList::Parse(std::string_view fileName, std::string text, std::string& error) {
    auto doc = JsonDocument::Parse(std::move(text), fileName, error);
    if (!doc) return std::nullopt;
    auto fail = [&](std::string_view pointer, bool key, std::string message) {
        error = ContentErrorLine(fileName, doc->Locate(pointer, key), pointer, message);
        return std::nullopt;
    };
    const auto& root = doc->Root();
    if (!root.is_object() || !root.contains("scenes"))
        return fail("", false, "expected {\"scenes\": [\"scenes/core.json\", ...]}");
    // The key flag places the message at the unknown key itself rather than at its value.
    for (const auto& [key, value] : root.items())
        if (key != "scenes") return fail(PointerChild("", key), true, "unknown key \"" + key + "\"");
    const auto& list = root["scenes"];
    if (!list.is_array()) return fail("/scenes", false, "expected an array of scene paths");
    // The game boots build index 0; without it nothing can start.
    if (list.empty()) return fail("/scenes", false, "the list is empty; it must start with the core scene");
    std::vector<std::string> scenes;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string pointer = PointerChild("/scenes", i);
        if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty())
            return fail(pointer, false, "expected a scene path such as \"scenes/level1.json\"");
        const auto& path = list[i].get_ref<const std::string&>();
        // `scenes` holds the entries before i, so j is the build index of the earlier one: ["a",
        // "b", "a"] fails at /scenes/2 and names build index 0.
        for (size_t j = 0; j < scenes.size(); ++j)
            if (scenes[j] == path)
                return fail(pointer, false,
                            "\"" + path + "\" is listed twice (build index " + std::to_string(j) + ")");
        scenes.push_back(path);
    }
    return BuildList(std::move(scenes));
}

// The view points into scenes_, so it must not outlive this list.
std::string_view BuildList::PathOf(int buildIndex) const {
    return Contains(buildIndex) ? std::string_view(scenes_[static_cast<size_t>(buildIndex)])
                                : std::string_view{};
}

int BuildList::IndexOf(std::string_view path) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == path) return static_cast<int>(i);
    return -1;
}

}  // namespace tw

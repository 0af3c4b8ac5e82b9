/*
 * Reads the star thresholds out of the core scene's JSON and answers rating questions from the
 * table they form. Read goes from the build list's first path to the file's text, the parsed
 * document, the component found in its node tree, and finally the decoded field. Each step that
 * fails returns an empty table, which rates every level 0 stars. Level numbers index the table
 * directly, and LevelNumberOf derives them from a scene's place in the same build list.
 */
#include "replay/LevelStarTimes.h"

#include <nlohmann/json.hpp>

#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonDocument.h"
#include "platform/reflect/ReadContext.h"

namespace {

// Thresholds hold plain numbers: nothing to resolve or bind.
class PlainReadContext final : public tw::ReadContext {
public:
    tw::Object* Resolve(std::string_view) override { return nullptr; }
    void Bind(tw::RefBase&, const tw::Object*) override {}
    // Keeps the latest message, which Read puts into its error line when decoding fails.
    void Fail(std::string message) override { failure = std::move(message); }
    std::string failure;
};

// Depth-first: the first component of the type anywhere in the scene's node tree.
const nlohmann::json* FindComponent(const nlohmann::json& nodes, std::string_view type,
                                    std::string& pointer) {
    // Missing or malformed children end the search of that branch here, without an error.
    if (!nodes.is_array()) return nullptr;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const nlohmann::json& node = nodes[i];
        if (!node.is_object()) continue;
        const std::string nodeAt = tw::PointerChild(pointer, i);
        if (auto c = node.find("components"); c != node.end() && c->is_array()) {
            for (size_t k = 0; k < c->size(); ++k) {
                const nlohmann::json& component = (*c)[k];
                // A component that is no object yields its own end(), so the test below skips it
                // without looking up a key.
                const auto typeName = component.is_object() ? component.find("type") : component.end();
                if (typeName != component.end() && typeName->is_string() && *typeName == type) {
                    // `pointer` comes in as the place of the `nodes` array and is rewritten only
                    // on a match, for example from "/nodes" to "/nodes/2/components/1". After a
                    // failed search it still names the array.
                    pointer = tw::PointerChild(tw::PointerChild(nodeAt, "components"), k);
                    return &component;
                }
            }
        }
        // A node's own components come before its children, and its whole subtree before the next
        // sibling; this order decides which component wins when the scene has several.
        if (auto children = node.find("children"); children != node.end()) {
            // The recursion gets its own copy of the path, so a branch without a match leaves
            // `pointer` fit for the next sibling.
            std::string childAt = tw::PointerChild(nodeAt, "children");
            if (const nlohmann::json* found = FindComponent(*children, type, childAt)) {
                pointer = childAt;
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

LevelStarTimes LevelStarTimes::Read(const tw::ContentPaths& paths, const tw::BuildList& builds,
                                    std::string& error) {
    const std::string core(builds.PathOf(0));
    if (core.empty()) {
        error = "the build list has no core scene, so no level has star times";
        return {};
    }
    std::string text, why;
    if (!paths.Read(core, text, why)) {
        error = core + ": " + why;
        return {};
    }
    auto doc = tw::JsonDocument::Parse(std::move(text), core, error);
    if (!doc) return {};
    std::string pointer = "/nodes";
    const nlohmann::json* nodes =
        doc->Root().is_object() && doc->Root().contains("nodes") ? &doc->Root()["nodes"] : nullptr;
    // The result points into `doc`, which must outlive the decoding below. `pointer` now names the
    // component, for the error line.
    const nlohmann::json* manager = nodes ? FindComponent(*nodes, "StarThresholdManager", pointer) : nullptr;
    if (!manager) {
        error = core + ": no StarThresholdManager, so no level has star times";
        return {};
    }
    auto field = manager->find("LevelThresholds");
    // A manager without the field is no failure: the table is empty and `error` stays as it was.
    if (field == manager->end()) return {};
    PlainReadContext ctx;
    std::vector<std::optional<StarThreshold>> table;
    if (!tw::FieldCodec<std::vector<std::optional<StarThreshold>>>::Read(*field, table, ctx)) {
        const std::string at = tw::PointerChild(pointer, "LevelThresholds");
        error = tw::ContentErrorLine(core, doc->Locate(at), at,
                                     "StarThresholdManager.LevelThresholds: " + ctx.failure);
        return {};
    }
    return LevelStarTimes(std::move(table));
}

int LevelStarTimes::LevelNumberOf(const tw::BuildList& builds, std::string_view scenePath) {
    const int index = builds.IndexOf(scenePath);
    // The first three scenes of the build are no levels: index 3 is level 0, index 5 is level 2,
    // and index 2 or a scene not in the list gives -1.
    return index >= 3 ? index - 3 : -1;
}

const StarThreshold* LevelStarTimes::Thresholds(int level) const {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index.
    if (level < 0 || static_cast<size_t>(level) >= _table.size()) return nullptr;
    const auto& entry = _table[static_cast<size_t>(level)];
    // Points into the table, so it is valid only as long as this object and its table are.
    return entry ? &*entry : nullptr;
}

int LevelStarTimes::Stars(int level, int milliseconds) const {
    const StarThreshold* t = Thresholds(level);
    return t ? t->Stars(milliseconds) : 0;
}

/*
 * Builds the achievement list from JSON text and registers the type with the asset kinds during
 * static initialisation. The first bad entry ends the parse with an error naming its place in the
 * document, so a partly read list is not returned.
 */
#include "results/AchievementSettings.h"

#include "platform/content/AssetKinds.h"
#include "platform/content/JsonAssetReader.h"

std::shared_ptr<const AchievementSettings> AchievementSettings::Parse(std::string_view fileName,
                                                                      std::string text, std::string& error) {
    tw::JsonAssetReader reader(std::move(text), fileName, error);
    const nlohmann::json* list = reader.RootArray(
        "achievements", "expected {\"achievements\": [{\"name\": \"Level 1\", \"id\": \"...\"}, ...]}");
    if (!list) return nullptr;
    auto settings = std::make_shared<AchievementSettings>();
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = tw::PointerChild("/achievements", i);
        const auto& e = (*list)[i];
        // The order of the tests matters: indexing a const object with a missing key is undefined
        // in nlohmann::json, and get_ref throws when the value is not a string.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get_ref<const std::string&>().empty())
            return reader.Fail(at, "expected {\"name\": \"Level 1\", \"id\": \"...\"}");
        if (e.contains("id") && !e["id"].is_string())
            return reader.Fail(tw::PointerChild(at, "id"), "expected a string");
        settings->Achievements.push_back({e["name"].get<std::string>(), e.value("id", std::string())});
    }
    return settings;
}

namespace {
const bool g_registered = tw::AssetKinds::RegisterParsed<AchievementSettings>();
}  // namespace

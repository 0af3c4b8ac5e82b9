#include "results/AchievementSettings.h"

#include "platform/content/AssetKinds.h"
#include "platform/content/JsonDocument.h"

std::shared_ptr<const AchievementSettings> AchievementSettings::Parse(std::string_view fileName,
                                                                      std::string text, std::string& error) {
    auto doc = tw::JsonDocument::Parse(std::move(text), fileName, error);
    if (!doc) return nullptr;
    auto fail = [&](const std::string& pointer, const std::string& message) {
        error = doc->ErrorAt(fileName, pointer, message);
        return nullptr;
    };
    const auto& root = doc->Root();
    if (!root.is_object() || !root.contains("achievements") || !root["achievements"].is_array())
        return fail("", "expected {\"achievements\": [{\"name\": \"Level 1\", \"id\": \"...\"}, ...]}");
    auto settings = std::make_shared<AchievementSettings>();
    const auto& list = root["achievements"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = tw::PointerChild("/achievements", i);
        const auto& e = list[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get_ref<const std::string&>().empty())
            return fail(at, "expected {\"name\": \"Level 1\", \"id\": \"...\"}");
        if (e.contains("id") && !e["id"].is_string())
            return fail(tw::PointerChild(at, "id"), "expected a string");
        settings->Achievements.push_back({e["name"].get<std::string>(), e.value("id", std::string())});
    }
    return settings;
}

namespace {
const bool g_registered = tw::AssetKinds::RegisterParsed<AchievementSettings>();
}  // namespace

#include "results/AchievementSettings.h"

#include <filesystem>
#include <fstream>

#include "platform/content/AssetKinds.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/JsonDocument.h"

std::shared_ptr<const AchievementSettings> AchievementSettings::Parse(std::string_view fileName,
                                                                      std::string text, std::string& error) {
    tw::JsonDocument::Error parseError;
    auto doc = tw::JsonDocument::Parse(std::move(text), parseError);
    if (!doc) {
        error = tw::ContentErrorLine(fileName, parseError.position, parseError.pointer, parseError.message);
        return nullptr;
    }
    auto fail = [&](const std::string& pointer, const std::string& message) {
        error = tw::ContentErrorLine(fileName, doc->Locate(pointer), pointer, message);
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
const bool g_registered = [] {
    tw::AssetKinds::Register(
        AchievementSettings::AssetKind,
        tw::AssetKinds::ContentLoader([](const tw::ContentPaths& paths, const std::filesystem::path& file,
                                         std::string& error) -> std::shared_ptr<const void> {
            const std::string name = file.lexically_relative(paths.Root()).generic_string();
            std::string text, why;
            if (!paths.Read(name, text, why)) {
                error = name + ": " + why;
                return nullptr;
            }
            return AchievementSettings::Parse(name, std::move(text), error);
        }));
    return true;
}();
}  // namespace

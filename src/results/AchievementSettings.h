#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The game-services achievements configured for the build (content/services/achievements.json):
//   {"achievements": [{"name": "Level 1", "id": "..."}, ..., {"name": "2 Stars", "id": "..."}]}
// in order: entry i is the achievement for beating level i; "2 Stars" and "3 Stars" follow. Names are
// what the game unlocks; identifiers are the platform's and only carried.
struct AchievementSettings {
    static constexpr const char* AssetKind = "AchievementSettings";

    struct Entry {
        std::string Name;
        std::string Id;
    };
    std::vector<Entry> Achievements;

    // From text; `fileName` names it in the one error line of a bad file.
    static std::shared_ptr<const AchievementSettings> Parse(std::string_view fileName, std::string text,
                                                            std::string& error);
};

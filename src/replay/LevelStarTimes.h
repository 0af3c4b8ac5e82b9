#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/StarThreshold.h"

namespace tw {
class ContentPaths;
class BuildList;
}  // namespace tw

// The star times a run of a level is rated by, read from the core scene's StarThresholdManager without
// loading the core scene, so that a level played solo (a replay) is rated as the game would rate it.
class LevelStarTimes {
public:
    // Reads the core scene (build index 0). An unreadable file or field leaves the table empty with the
    // reason in `error`.
    static LevelStarTimes Read(const tw::ContentPaths& paths, const tw::BuildList& builds,
                               std::string& error);

    LevelStarTimes() = default;
    explicit LevelStarTimes(std::vector<std::optional<StarThreshold>> table) : _table(std::move(table)) {}

    // The level number of a scene path (build index - 3), or -1 for a scene that is no level of the build.
    static int LevelNumberOf(const tw::BuildList& builds, std::string_view scenePath);

    // The level's thresholds; null for an empty entry or a level outside the table.
    const StarThreshold* Thresholds(int level) const;
    // Stars for a lap of `milliseconds`; 0 when the level has no thresholds (as the game rates it).
    int Stars(int level, int milliseconds) const;

private:
    std::vector<std::optional<StarThreshold>> _table;
};

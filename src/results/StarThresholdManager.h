#pragma once
#include <optional>
#include <vector>

#include "core/CoreObject.h"
#include "results/StarThreshold.h"

// The star times of every level, by level number (authored in the core scene; an entry may be empty).
// Reached through GameCore.StarThresholdManager.
class StarThresholdManager : public CoreObject {
public:
    std::vector<std::optional<StarThreshold>> LevelThresholds;

    // The level's thresholds; null for an empty entry or a level past the end of the table.
    const StarThreshold* Thresholds(int level) const;

    static void Reflect(tw::TypeBuilder<StarThresholdManager>& type);
};

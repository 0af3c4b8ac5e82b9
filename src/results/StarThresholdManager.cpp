/*
 * Checks a level number against the table before reading it, so a negative number gives null as
 * well.
 */
#include "results/StarThresholdManager.h"

const StarThreshold* StarThresholdManager::Thresholds(int level) const {
    if (level < 0 || static_cast<size_t>(level) >= LevelThresholds.size()) return nullptr;
    const auto& entry = LevelThresholds[static_cast<size_t>(level)];
    // Points into the vector, so the result is valid only until LevelThresholds is resized or
    // reassigned.
    return entry ? &*entry : nullptr;
}

void StarThresholdManager::Reflect(tw::TypeBuilder<StarThresholdManager>& type) {
    type.Base<CoreObject>().Field("LevelThresholds", &StarThresholdManager::LevelThresholds).PerLevel();
}

TW_REGISTER_COMPONENT(StarThresholdManager)

#pragma once
#include <string>
#include <vector>

#include "core/CoreObject.h"
#include "platform/reflect/AssetRef.h"
#include "results/AchievementSettings.h"

class VictoryReporter;

// Unlocks the game-services achievements: one per beaten level (on its first win, and again for every
// beaten level at each start), "2 Stars" once every level has two stars or more, "3 Stars" once every
// level has three. Without initialised game services nothing is unlocked.
class AchievementManager : public CoreObject {
public:
    tw::Ref<::VictoryReporter> VictoryReporter;
    // The configured achievements of the game services.
    tw::AssetRef<AchievementSettings> Settings;

    void PreInit() override;
    void Begin() override;

    void GetLevelAchievement(int level);
    // Every beaten level's achievement, requested again.
    void CheckAll();
    // After every victory: the star achievements.
    void CheckForNewAchievements();

    static void Reflect(tw::TypeBuilder<AchievementManager>& type);

protected:
    void OnDestroy() override;

private:
    void CacheAchievements();
    std::vector<std::string> _achievements;
    tw::Ref<::VictoryReporter> _subscribed;
};

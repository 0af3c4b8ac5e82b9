/*
 * Asks the game services to unlock achievements, along two paths. Begin walks the beaten levels in
 * the stats and requests each one's achievement by its index in the configured list, while a
 * Victory event from the reporter checks the star counts. What was unlocked before is not recorded
 * here, so the same request can go out many times.
 */
#include "results/AchievementManager.h"

#include <algorithm>
#include <string>

#include "persistence/GameStats.h"
#include "platform/os/Log.h"
#include "platform/services/GameServices.h"
#include "results/VictoryReporter.h"

namespace {
constexpr const char* kTwoStars = "2 Stars";
constexpr const char* kThreeStars = "3 Stars";

bool ServicesInitialised() {
    const tw::GameServices* services = tw::GameServices::Current();
    return services && services->IsInitialized();
}
}  // namespace

void AchievementManager::PreInit() {
    if (!VictoryReporter) return;
    VictoryReporter->Victory.Subscribe(this, &AchievementManager::CheckForNewAchievements);
    // Kept apart from the VictoryReporter field, so that OnDestroy unsubscribes from the reporter
    // used here even if the field changes later.
    _subscribed = VictoryReporter;
}

void AchievementManager::OnDestroy() {
    if (_subscribed) _subscribed->Victory.Unsubscribe(this, &AchievementManager::CheckForNewAchievements);
}

void AchievementManager::Begin() {
    CheckAll();
}

void AchievementManager::CacheAchievements() {
    _achievements.clear();
    if (Settings)
        for (const auto& a : Settings->Achievements)
            _achievements.push_back(a.Name);
}

void AchievementManager::GetLevelAchievement(int level) {
    if (!ServicesInitialised()) return;
    // The list is rebuilt on each call, so it follows the current Settings. Without Settings it is
    // empty and the range check below turns every level away.
    CacheAchievements();
    if (level < 0 || static_cast<size_t>(level) >= _achievements.size()) return;
    // A level past the list's level achievements must not win the star achievements that follow them.
    const std::string& name = _achievements[static_cast<size_t>(level)];
    if (name == kTwoStars || name == kThreeStars) return;
    tw::GameServices::Current()->UnlockAchievement(name);
}

void AchievementManager::CheckAll() {
    const ::GameStats* stats = VictoryReporter ? VictoryReporter->GameStats.Get() : nullptr;
    if (!stats || !stats->GameStatsData) return;
    const auto& beaten = stats->GameStatsData->LevelsBeaten;
    for (size_t i = 0; i < beaten.size(); ++i)
        if (beaten[i]) GetLevelAchievement(static_cast<int>(i));
}

void AchievementManager::CheckForNewAchievements() {
    if (!ServicesInitialised()) {
        tw::Log::Info("GameServices not initialized");
        return;
    }
    if (!VictoryReporter) return;
    const auto& stars = VictoryReporter->StarsEarned;
    // One level below two stars ends the check: stars of 2, 1, 3 unlock nothing, 2, 3, 2 unlock "2
    // Stars" alone, and 3, 3, 3 unlock both.
    if (std::any_of(stars.begin(), stars.end(), [](int s) { return s < 2; })) return;
    tw::GameServices::Current()->UnlockAchievement(kTwoStars);
    if (std::all_of(stars.begin(), stars.end(), [](int s) { return s >= 3; }))
        tw::GameServices::Current()->UnlockAchievement(kThreeStars);
}

void AchievementManager::Reflect(tw::TypeBuilder<AchievementManager>& type) {
    type.Base<CoreObject>()
        .Field("VictoryReporter", &AchievementManager::VictoryReporter)
        .Field("Settings", &AchievementManager::Settings);
}

TW_REGISTER_COMPONENT(AchievementManager)

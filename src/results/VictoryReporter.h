#pragma once
#include <vector>

#include "core/LiveCoreObject.h"
#include "platform/event/Event.h"
#include "results/VictoryReport.h"

class LevelLoader;
class GameStats;
class StarThresholdManager;
class AchievementManager;

// Takes each won run from the goal: updates the progress record (first win, best lap), rates the run in
// stars, raises the report for the results display and the other listeners, has the achievements
// checked, and saves. Keeps, while the game runs, the best star count of every level (StarsEarned),
// rebuilt from the best laps at every start.
class VictoryReporter : public LiveCoreObject {
public:
    tw::Ref<::LevelLoader> LevelLoader;
    tw::Ref<::GameStats> GameStats;
    tw::Ref<::StarThresholdManager> StarThresholdManager;
    tw::Ref<::AchievementManager> AchievementManager;

    // Best star count per level; raised by faster wins, never lowered.
    std::vector<int> StarsEarned;

    tw::Event<const VictoryReport&> ReportVictory;  // the record is updated but not yet saved
    tw::Event<> Victory;                            // right after ReportVictory
    tw::Event<> BeatTutorial;

    // Stars for a run of `time` ms on `level`: 3 below gold, 2 below silver, 1 below bronze, else 0 (0 also
    // for an empty threshold entry).
    int StarCount(int level, int time) const;
    // A level of the level list won in `time` ms.
    void LevelCompleted(int level, int time);
    void TutorialCompleted();

    void Activate() override;

    int LevelCount() const { return _levelCount; }

    static void Reflect(tw::TypeBuilder<VictoryReporter>& type);

private:
    std::vector<int> _levels;
    int _levelCount = 0;
};

#pragma once
#include <memory>
#include <vector>

#include "core/CoreObject.h"
#include "persistence/GameStatsData.h"
#include "platform/event/Event.h"

// Owner of the one current progress record. Other objects read it through GameStatsData and change it only
// through ChangeStat; Save hands it to the save/load facade. A replaced record is not pushed to readers
// that kept the old one (outside the boot the game reloads after a replacement).
class GameStats : public CoreObject {
public:
    std::shared_ptr<::GameStatsData> GameStatsData;
    // The tutorial teacher (a LessonList), whose lessons size LessonsLearned (authored).
    tw::Ref<tw::Component> TutorialManager;
    // Raised after every save.
    tw::Event<> Updated;

    // Makes `data` current, grown to the current level and lesson counts; null starts a new game.
    void SetStats(std::shared_ptr<::GameStatsData> data);
    // A new record (level arrays by the build's level count, lessons by the teacher), made current and saved.
    void NewGame();
    // Erases all progress: a new game saved over the local file and the cloud copy.
    void ResetGame();
    void Save();

    // Stores value into a field or array element of the current record and marks it dirty; saves when asked.
    // Never compares: callers that change a value only when it improves test first.
    template <class T>
    void ChangeStat(T& stat, T value, bool forceSave) {
        stat = std::move(value);
        MarkChanged(forceSave);
    }
    void ChangeStat(std::vector<bool>::reference stat, bool value, bool forceSave) {
        stat = value;
        MarkChanged(forceSave);
    }

    void PrintReport(const ::GameStatsData& data) const;

    // The number of levels in the build: the build list's scenes after the core, capture and tutorial
    // scenes. Set once by whoever reads the build list (the game binary), before the boot load completes.
    static inline size_t BuildLevelCount = 0;

    // The counts that size a new record: levels in the build, lessons of the tutorial teacher.
    size_t LevelCount() const { return BuildLevelCount; }
    size_t LessonCount() const;

    static void Reflect(tw::TypeBuilder<GameStats>& type);

private:
    void MarkChanged(bool forceSave);
};

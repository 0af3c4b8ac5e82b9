#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/LiveCoreObject.h"
#include "persistence/LessonList.h"

class ControlsTips;
class UITips;
class GameStats;
class GameStatsData;

// Shows the tip of a lesson until the player has learned it, then records it in the progress record and
// saves at once, so that a learned lesson is never taught again. When lessons are suggested, interrupted
// and learned is the content's business (checkpoints, the dispenser, animation events); the teacher only
// keeps the record and picks the tip: the swipe lesson in the interface, every other in the level's panel.
class TutorialTeacher : public LiveCoreObject, public LessonList {
public:
    static constexpr int SwipeLesson = 3;  // taught by the interface tips, not the level's panel

    tw::Ref<::ControlsTips> ControlsTips;  // authored: the in-level tip panel
    tw::Ref<::UITips> UITips;              // authored: the interface tips
    // Authored; its length is the number of lessons and sizes LessonsLearned in a new game.
    std::vector<std::string> LessonNames;

    void Activate() override;

    void TeachLesson(int lessonNumber);
    void CompletedLesson(int lessonNumber);
    void InterruptLesson();
    // False for a lesson number the record does not hold.
    bool IsLearned(int lessonNumber) const;

    size_t LessonCount() const override { return LessonNames.size(); }

    static void Reflect(tw::TypeBuilder<TutorialTeacher>& type);

    tw::Ref<::GameStats> _gameStats;
    std::shared_ptr<::GameStatsData> _data;

private:
    // The stats' current record: a reset replaces it, and lessons must follow the record that is saved.
    ::GameStatsData* Record();
    const ::GameStatsData* Record() const;
    bool Known(int lessonNumber) const;
};

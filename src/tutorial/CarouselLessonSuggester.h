#pragma once
#include "core/LiveCoreObject.h"
#include "tutorial/LessonSuggester.h"

class StateController;
class Scroller;
class TutorialTeacher;

// The swipe lesson of the level row, in the core interface: suggested whenever the row is on screen,
// interrupted while a level or the tutorial is played, learned once the player has moved the row to
// another level. The boot's own placing of the row does not count: only a change after it has settled.
class CarouselLessonSuggester : public LiveCoreObject {
public:
    LessonSuggester::CheckpointMarker Lesson = LessonSuggester::CheckpointMarker::SwipeLeft;  // authored

    void Activate() override;
    void Deactivate() override;

    static void Reflect(tw::TypeBuilder<CarouselLessonSuggester>& type);

private:
    void StateChanged();
    void RowSettled();
    void LevelChanged(int level);
    bool OnRow() const;

    tw::Ref<::StateController> _states;
    tw::Ref<::Scroller> _scroller;
    tw::Ref<TutorialTeacher> _teacher;
    bool _rowSettled = false;
};

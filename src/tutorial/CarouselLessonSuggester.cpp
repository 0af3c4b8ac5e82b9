#include "tutorial/CarouselLessonSuggester.h"

#include "core/GameCore.h"
#include "core/StateController.h"
#include "navigation/Scroller.h"
#include "tutorial/TutorialTeacher.h"

void CarouselLessonSuggester::Activate() {
    if (const ::GameCore* hub = GameCore.Get()) {
        _states = hub->StateController;
        _scroller = hub->Scroller;
        _teacher = hub->TutorialTeacher;
    }
    if (_states) _states->StateChanged.Subscribe(this, &CarouselLessonSuggester::StateChanged);
    if (_scroller) {
        _scroller->Settled.Subscribe(this, &CarouselLessonSuggester::RowSettled);
        _scroller->NearestLevelHasChanged.Subscribe(this, &CarouselLessonSuggester::LevelChanged);
    }
}

void CarouselLessonSuggester::Deactivate() {
    if (_states) _states->StateChanged.Unsubscribe(this, &CarouselLessonSuggester::StateChanged);
    if (_scroller) {
        _scroller->Settled.Unsubscribe(this, &CarouselLessonSuggester::RowSettled);
        _scroller->NearestLevelHasChanged.Unsubscribe(this, &CarouselLessonSuggester::LevelChanged);
    }
}

bool CarouselLessonSuggester::OnRow() const {
    const ::StateController* states = _states.Get();
    return states && states->CurrentState == states->LevelsState;
}

void CarouselLessonSuggester::StateChanged() {
    TutorialTeacher* teacher = _teacher.Get();
    if (!teacher) return;
    if (OnRow()) {
        teacher->TeachLesson(static_cast<int>(Lesson));
    } else {
        _rowSettled = false;
        teacher->InterruptLesson();
    }
}

void CarouselLessonSuggester::RowSettled() {
    if (OnRow()) _rowSettled = true;
}

void CarouselLessonSuggester::LevelChanged(int) {
    if (!_rowSettled || !OnRow()) return;
    if (TutorialTeacher* teacher = _teacher.Get()) teacher->CompletedLesson(static_cast<int>(Lesson));
}

void CarouselLessonSuggester::Reflect(tw::TypeBuilder<CarouselLessonSuggester>& type) {
    type.Base<LiveCoreObject>().Field("Lesson", &CarouselLessonSuggester::Lesson);
}

TW_REGISTER_COMPONENT(CarouselLessonSuggester)

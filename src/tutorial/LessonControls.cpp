#include "tutorial/LessonControls.h"

void LessonControls::HitCheckpoint() {
    if (Completed)
        LessonLearned();
    else
        SuggestLesson();
}

void LessonControls::Reflect(tw::TypeBuilder<LessonControls>& type) {
    type.Base<IngameLessonSuggester>()
        .Field("Completed", &LessonControls::Completed)
        .Method("HitCheckpoint", &LessonControls::HitCheckpoint);
}

TW_REGISTER_COMPONENT(LessonControls)

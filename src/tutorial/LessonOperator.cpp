#include "tutorial/LessonOperator.h"

void LessonOperator::DoneDispense() {
    LessonLearned();
    if (::LessonSuggester* next = LessonSuggester.Get()) next->SuggestLesson();
}

void LessonOperator::Reflect(tw::TypeBuilder<LessonOperator>& type) {
    type.Base<IngameLessonSuggester>()
        .Field("LessonSuggester", &LessonOperator::LessonSuggester)
        .Method("DoneDispense", &LessonOperator::DoneDispense);
}

TW_REGISTER_COMPONENT(LessonOperator)

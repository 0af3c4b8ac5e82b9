#include "tutorial/Lesson.h"

void Lesson::Reflect(tw::TypeBuilder<Lesson>& type) {
    type.Field("LessonName", &Lesson::LessonName).Field("Completed", &Lesson::Completed);
}

TW_REGISTER_COMPONENT(Lesson)

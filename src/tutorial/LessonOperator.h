#pragma once
#include "tutorial/IngameLessonSuggester.h"

// The coin's suggester: its lesson is learned when the dispenser has finished dispensing (an event at
// the end of the dispenser's clip), and then the lesson that follows, if one is wired, is suggested.
class LessonOperator : public IngameLessonSuggester {
public:
    tw::Ref<::LessonSuggester> LessonSuggester;  // authored: the next lesson, or none

    void DoneDispense();

    static void Reflect(tw::TypeBuilder<LessonOperator>& type);
};

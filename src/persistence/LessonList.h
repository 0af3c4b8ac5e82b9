#pragma once
#include <cstddef>

// The tutorial's list of lessons, as the progress record needs it: its length sizes LessonsLearned. The
// tutorial teacher provides it; GameStats reaches it through its TutorialManager wiring.
class LessonList {
public:
    virtual size_t LessonCount() const = 0;

protected:
    ~LessonList() = default;
};

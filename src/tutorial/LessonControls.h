#pragma once
#include "tutorial/IngameLessonSuggester.h"

// The suggester a checkpoint drives: one placed where a lesson begins suggests it, one placed where the
// lesson has plainly been done (Completed) records it.
class LessonControls : public IngameLessonSuggester {
public:
    bool Completed = false;  // authored

    void HitCheckpoint();

    static void Reflect(tw::TypeBuilder<LessonControls>& type);
};

#pragma once
#include "tutorial/LessonSuggester.h"

class StateController;

// A suggester of the level in play: it suggests only while the player is in a level (the tutorial or a
// focused level) with no pop-up over it, so that no tip appears over a menu.
class IngameLessonSuggester : public LessonSuggester {
public:
    void Prepare() override;
    void SuggestLesson() override;

    static void Reflect(tw::TypeBuilder<IngameLessonSuggester>& type);

    tw::Ref<::StateController> _stateController;
};

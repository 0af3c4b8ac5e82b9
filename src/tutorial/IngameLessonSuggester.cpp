#include "tutorial/IngameLessonSuggester.h"

#include "core/GameCore.h"
#include "core/StateController.h"

void IngameLessonSuggester::Prepare() {
    LessonSuggester::Prepare();
    if (const ::GameCore* hub = GameCore.Get()) _stateController = hub->StateController;
}

void IngameLessonSuggester::SuggestLesson() {
    if (const ::StateController* states = _stateController.Get()) {
        const bool inLevel =
            states->CurrentState == states->TutorialState || states->CurrentState == states->InGameState;
        const bool overlay =
            !states->CurrentOverlayState.empty() && states->CurrentOverlayState != states->NoOverlayState;
        if (!inLevel || overlay) return;
    }
    LessonSuggester::SuggestLesson();
}

void IngameLessonSuggester::Reflect(tw::TypeBuilder<IngameLessonSuggester>& type) {
    type.Base<LessonSuggester>();
}

TW_REGISTER_COMPONENT(IngameLessonSuggester)

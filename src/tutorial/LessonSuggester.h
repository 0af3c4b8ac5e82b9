#pragma once
#include <span>

#include "level/SceneObject.h"
#include "platform/reflect/FieldCodec.h"

class GameCore;
class TutorialTeacher;

// The entry points through which a level's content (checkpoints, the dispenser, animation events) asks
// the tutorial teacher to show, interrupt or record its lesson.
class LessonSuggester : public SceneObject {
public:
    // Lesson numbers: they index LessonsLearned and the teacher's LessonNames. The coin comes after the
    // four finger lessons.
    enum class CheckpointMarker : int { Tap = 0, Hold = 1, Release = 2, SwipeLeft = 3, Dispense = 4 };

    // Authored; when left empty, the hub of the game the level is loaded into.
    tw::Ref<::GameCore> GameCore;
    CheckpointMarker Lesson = CheckpointMarker::Tap;
    bool DestroyOnceLearned = false;

    void Prepare() override;

    virtual void SuggestLesson();
    void HaltLesson();
    void LessonLearned();

    static void Reflect(tw::TypeBuilder<LessonSuggester>& type);
    friend std::span<const tw::EnumName<CheckpointMarker>> EnumNamesOf(CheckpointMarker);

    tw::Ref<TutorialTeacher> _tutManager;

protected:
    // The teacher, or null after logging that there is none. A level played alone has no game around it
    // and teaches nothing, silently.
    TutorialTeacher* Teacher();
};

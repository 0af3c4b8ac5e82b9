#include "tutorial/LessonSuggester.h"

#include <array>

#include "core/GameCore.h"
#include "level/SceneCore.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "tutorial/TutorialTeacher.h"

namespace {
using Marker = LessonSuggester::CheckpointMarker;
constexpr std::array<tw::EnumName<Marker>, 5> kMarkers{{
    {Marker::Tap, "Tap"},
    {Marker::Hold, "Hold"},
    {Marker::Release, "Release"},
    {Marker::SwipeLeft, "SwipeLeft"},
    {Marker::Dispense, "Dispense"},
}};
}  // namespace

std::span<const tw::EnumName<Marker>> EnumNamesOf(Marker) {
    return kMarkers;
}

void LessonSuggester::Prepare() {
    if (!GameCore && SceneCore) GameCore = SceneCore->GameCore;
    if (const ::GameCore* hub = GameCore.Get()) _tutManager = hub->TutorialTeacher;
}

TutorialTeacher* LessonSuggester::Teacher() {
    if (TutorialTeacher* teacher = _tutManager.Get()) return teacher;
    if (SceneCore && SceneCore->PlayingSolo) return nullptr;
    const tw::TypeInfo* type = Type() ? Type() : tw::TypeRegistry::Of(*this);
    tw::Log::Error("<color=red>No tutorial manager assigned</color> (" +
                   std::string(type ? type->name : "?") + " on \"" +
                   (GetNode() ? GetNode()->Name : std::string()) + "\")");
    return nullptr;
}

void LessonSuggester::SuggestLesson() {
    if (TutorialTeacher* teacher = Teacher()) teacher->TeachLesson(static_cast<int>(Lesson));
}

void LessonSuggester::HaltLesson() {
    if (TutorialTeacher* teacher = Teacher()) teacher->InterruptLesson();
}

void LessonSuggester::LessonLearned() {
    TutorialTeacher* teacher = Teacher();
    if (!teacher) return;
    teacher->CompletedLesson(static_cast<int>(Lesson));
    if (DestroyOnceLearned)
        if (tw::World* world = GetWorld()) world->Destroy(this);
}

void LessonSuggester::Reflect(tw::TypeBuilder<LessonSuggester>& type) {
    type.Base<SceneObject>()
        .Field("GameCore", &LessonSuggester::GameCore)
        .Field("Lesson", &LessonSuggester::Lesson)
        .Field("DestroyOnceLearned", &LessonSuggester::DestroyOnceLearned)
        .Method("SuggestLesson", &LessonSuggester::SuggestLesson)
        .Method("HaltLesson", &LessonSuggester::HaltLesson)
        .Method("LessonLearned", &LessonSuggester::LessonLearned);
}

TW_REGISTER_COMPONENT(LessonSuggester)

#include "tutorial/TutorialTeacher.h"

#include "core/GameCore.h"
#include "persistence/GameStats.h"
#include "persistence/GameStatsData.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "tutorial/ControlsTips.h"
#include "tutorial/UITips.h"

void TutorialTeacher::Activate() {
    _gameStats = GameCore ? GameCore->GameStats : tw::Ref<::GameStats>();
    _data = _gameStats ? _gameStats->GameStatsData : nullptr;
}

::GameStatsData* TutorialTeacher::Record() {
    if (_gameStats && _gameStats->GameStatsData != _data) _data = _gameStats->GameStatsData;
    return _data.get();
}

const ::GameStatsData* TutorialTeacher::Record() const {
    return _gameStats && _gameStats->GameStatsData ? _gameStats->GameStatsData.get() : _data.get();
}

bool TutorialTeacher::Known(int lessonNumber) const {
    const ::GameStatsData* data = Record();
    if (data && lessonNumber >= 0 && static_cast<size_t>(lessonNumber) < data->LessonsLearned.size())
        return true;
    tw::Log::Error(
        tw::Format("<color=red>Tutorial Teacher: no lesson {0} in the record</color>", lessonNumber));
    return false;
}

bool TutorialTeacher::IsLearned(int lessonNumber) const {
    const ::GameStatsData* data = Record();
    return data && lessonNumber >= 0 && static_cast<size_t>(lessonNumber) < data->LessonsLearned.size() &&
           data->LessonsLearned[static_cast<size_t>(lessonNumber)];
}

void TutorialTeacher::TeachLesson(int lessonNumber) {
    if (!Known(lessonNumber) || IsLearned(lessonNumber)) return;
    if (lessonNumber == SwipeLesson) {
        if (UITips) UITips->PlayTipAnim(lessonNumber);
        return;
    }
    if (!ControlsTips) return;
    ControlsTips->HideTips();
    ControlsTips->ShowTip(lessonNumber);
}

void TutorialTeacher::CompletedLesson(int lessonNumber) {
    if (!Known(lessonNumber) || IsLearned(lessonNumber)) return;
    if (_gameStats)
        _gameStats->ChangeStat(Record()->LessonsLearned[static_cast<size_t>(lessonNumber)], true, true);
    if (lessonNumber == SwipeLesson) {
        if (UITips) UITips->PlayNoTipAnim();
    } else if (ControlsTips) {
        ControlsTips->HideTips();
    }
}

void TutorialTeacher::InterruptLesson() {
    if (UITips) UITips->PlayNoTipAnim();
}

void TutorialTeacher::Reflect(tw::TypeBuilder<TutorialTeacher>& type) {
    type.Base<LiveCoreObject>()
        .Field("ControlsTips", &TutorialTeacher::ControlsTips)
        .Field("UITips", &TutorialTeacher::UITips)
        .Field("LessonNames", &TutorialTeacher::LessonNames)
        .Method("TeachLesson", &TutorialTeacher::TeachLesson)
        .Method("CompletedLesson", &TutorialTeacher::CompletedLesson)
        .Method("InterruptLesson", &TutorialTeacher::InterruptLesson);
}

TW_REGISTER_COMPONENT(TutorialTeacher)

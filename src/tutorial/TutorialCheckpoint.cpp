#include "tutorial/TutorialCheckpoint.h"

#include "platform/os/Log.h"
#include "tutorial/LessonControls.h"

void TutorialCheckpoint::Entered() {
    if (::LessonControls* lesson = LessonControls.Get())
        lesson->HitCheckpoint();
    else
        tw::Log::Error("<color=red>Assign LessonControls</color>");
}

void TutorialCheckpoint::Reflect(tw::TypeBuilder<TutorialCheckpoint>& type) {
    type.Base<TriggerReactor>().Field("LessonControls", &TutorialCheckpoint::LessonControls).Required();
}

TW_REGISTER_COMPONENT(TutorialCheckpoint)

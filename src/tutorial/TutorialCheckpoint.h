#pragma once
#include "level/TriggerReactor.h"

class LessonControls;

// A region of the tutorial level: the ball entering it hits its lesson's checkpoint (suggesting the lesson
// or recording it, as the suggester is authored). Several checkpoints on one zone run in their order.
class TutorialCheckpoint : public TriggerReactor {
public:
    tw::Ref<::LessonControls> LessonControls;  // authored

    void Entered() override;

    static void Reflect(tw::TypeBuilder<TutorialCheckpoint>& type);
};

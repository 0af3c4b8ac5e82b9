#pragma once
#include "level/TriggerReactor.h"
#include "platform/audio/AudioTypes.h"

// Tells the audio whether the ball is inside the level's machine: the ball entering its volume sets the
// global "BallInsideLevel" to 1 (Entry) or 0 (an exit volume).
class InnerSoundTrigger : public TriggerReactor {
public:
    bool Entry = true;

    void Prepare() override;
    void Entered() override;

    static void Reflect(tw::TypeBuilder<InnerSoundTrigger>& type);

private:
    tw::ParameterId _insideId;
};

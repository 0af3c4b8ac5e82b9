#pragma once
#include "level/SceneObject.h"

class FingerPulse;
class FingerTimer;

// Lends the tutorial level's own finger inputs to the tip panel of the core interface when the level
// becomes active, so that the tips' illustrations move with what the player does in this level.
class TutorialInputGrabber : public SceneObject {
public:
    tw::Ref<FingerPulse> Tap;             // authored
    tw::Ref<FingerTimer> HoldAndRelease;  // authored

    void Activate() override;

    static void Reflect(tw::TypeBuilder<TutorialInputGrabber>& type);
};

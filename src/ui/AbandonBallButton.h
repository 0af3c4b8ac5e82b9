#pragma once
#include "ui/UIButton.h"

namespace tw {
class Animator;
}

// Gives up the run: the ball goes and the carousel unfocuses.
class AbandonBallButton : public UIButton {
public:
    tw::Ref<tw::Animator> Animator;  // authored

    void DoThing() override;
    // Sets the animation trigger "Question"; for bindings.
    void ReadyUp();

    static void Reflect(tw::TypeBuilder<AbandonBallButton>& type);
};

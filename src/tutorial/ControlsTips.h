#pragma once
#include "level/SceneObject.h"
#include "platform/event/Event.h"

namespace tw {
class Animator;
}
class InputSource;

// The in-level tip panel: its animation controller shows one tip at a time through the integer
// parameter "state" (the lesson number; NoTip hides them all). It also hands the tutorial level's own
// finger inputs to the tip illustrations, so that they swell with the player's taps and holds.
class ControlsTips : public SceneObject {
public:
    static constexpr int NoTip = 3;

    tw::Ref<InputSource> Tap;             // the tutorial level's tap signal, while it is loaded
    tw::Ref<InputSource> HoldAndRelease;  // its hold signal
    tw::Event<> Grabbed;                  // new inputs are in Tap and HoldAndRelease

    void Prepare() override;
    void ShowTip(int tipNumber);
    void HideTips() { ShowTip(NoTip); }
    void SetInputs(InputSource* tapSource, InputSource* holdSouce);

    // The tip the panel shows (NoTip when none), as last set.
    int CurrentTip() const;

    static void Reflect(tw::TypeBuilder<ControlsTips>& type);

private:
    // The panel lives in the core interface, where no level hub prepares it: found on first use too.
    tw::Animator* Controller();

    tw::Ref<tw::Animator> _animator;
};

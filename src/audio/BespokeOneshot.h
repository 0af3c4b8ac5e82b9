#pragma once
#include "audio/BespokeSoundOnInput.h"

class InputSource;

// A finger-driven head sound with an optional loop and tail: a tap plays TapHeadSound and (re)starts
// the loop, a release plays ReleaseHeadSound (or the tap sound with SameSoundForBoth) and restarts the
// loop; the loop then runs while the Input signal travels and stops, with the tail, when the signal first
// reaches an end (below 0.01 or above 0.99) after having been between them.
class BespokeOneshot : public BespokeSoundOnInput {
public:
    tw::Ref<InputSource> Input;
    tw::Ref<tw::AudioEmitter> TapHeadSound;
    bool SameSoundForBoth = false;
    tw::Ref<tw::AudioEmitter> ReleaseHeadSound;
    tw::Ref<tw::AudioEmitter> TailEmitter;
    tw::Ref<tw::AudioEmitter> LoopEmitter;

    void Prepare() override;
    void Deactivate() override;
    void OnTap() override;
    void OnRelease() override;
    void CommenceUpdate() override;
    void PlayLoop();
    void StopLoop();

    static void Reflect(tw::TypeBuilder<BespokeOneshot>& type);

private:
    bool _alsoPlayLoop = false, _playReleaseSound = false, _playTapSound = false, _playTailSound = false;
    bool _withinRange = false;
};

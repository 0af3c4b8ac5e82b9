#pragma once
#include "audio/BespokeSound.h"

class AdvancedBeatInput;

// The bespoke one-shot driven by a beat input's direction changes: a change starts the loop with a head
// sound (HeadSound rising, HeadSound_Down falling unless SameSoundForBoth); a change while the loop
// already plays makes no sound. When the input reaches an end the loop stops and the tail plays (no tail
// if the loop was not playing).
class BespokeAdvanced : public BespokeSound {
public:
    tw::Ref<AdvancedBeatInput> Input;
    tw::Ref<tw::AudioEmitter> HeadSound;
    bool SameSoundForBoth = false;
    tw::Ref<tw::AudioEmitter> HeadSound_Down;
    tw::Ref<tw::AudioEmitter> TailSound;
    tw::Ref<tw::AudioEmitter> LoopEmitter;

    void Prepare() override;
    void Activate() override;
    void Deactivate() override;
    void CommenceUpdate() override;
    void BeginSound(bool up);
    void StopSound();

    static void Reflect(tw::TypeBuilder<BespokeAdvanced>& type);

private:
    bool _alsoPlayLoop = false, _playHeadSound = false, _playHeadDownSound = false, _playTailSound = false;
    bool _withinRange = false;
    tw::Ref<AdvancedBeatInput> _listenedTo;
};

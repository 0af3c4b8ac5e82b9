/*
 * Voices a travelling input: its Changed event starts the sounds through BeginSound, and its
 * Output, polled in CommenceUpdate, ends them through StopSound. Prepare reduces the optional
 * emitters to flags, so an emitter assigned after it has run is ignored.
 */
#include "audio/BespokeAdvanced.h"

#include "input/AdvancedBeatInput.h"
#include "platform/audio/AudioEmitter.h"
#include "platform/os/Log.h"

void BespokeAdvanced::Prepare() {
    BespokeSound::Prepare();
    if (!Input) tw::Log::Error("<color=red>Missing input</color>");
    _alsoPlayLoop = static_cast<bool>(LoopEmitter);
    _playHeadSound = static_cast<bool>(HeadSound);
    _playHeadDownSound = static_cast<bool>(HeadSound_Down);
    _playTailSound = static_cast<bool>(TailSound);
}

void BespokeAdvanced::Activate() {
    BespokeSound::Activate();
    if (AdvancedBeatInput* input = Input.Get()) {
        input->Changed.Subscribe(this, &BespokeAdvanced::BeginSound);
        // Kept apart from Input so that Deactivate unsubscribes from the same object even if Input
        // has changed meanwhile.
        _listenedTo = input;
    }
}

void BespokeAdvanced::Deactivate() {
    BespokeSound::Deactivate();
    if (AdvancedBeatInput* input = _listenedTo.Get())
        input->Changed.Unsubscribe(this, &BespokeAdvanced::BeginSound);
    _listenedTo.Reset();
    StopSound();
}

void BespokeAdvanced::BeginSound(bool up) {
    // The loop's playing state serves as the gate against repeated head sounds. Without a loop
    // emitter there is no gate, and each change of direction plays its head sound.
    if (_alsoPlayLoop) {
        if (IsPlaying(LoopEmitter)) return;
        PlayEmitterSound(LoopEmitter.Get());
    }
    if (up || SameSoundForBoth) {
        if (_playHeadSound) PlayEmitterSound(HeadSound.Get());
    } else if (_playHeadDownSound) {
        PlayEmitterSound(HeadSound_Down.Get());
    }
}

void BespokeAdvanced::CommenceUpdate() {
    const AdvancedBeatInput* input = Input.Get();
    if (!input) return;
    const float o = input->Output;
    // The flag makes the stop fire once per arrival: an Output of 0.5 sets it, 0.995 clears it and
    // stops the sound, and 1.0 on the next update returns early. An input that has rested at an
    // end since the start triggers nothing.
    if (o < 0.01f || o > 0.99f) {
        if (!_withinRange) return;
        _withinRange = false;
        StopSound();
    } else {
        _withinRange = true;
    }
}

void BespokeAdvanced::StopSound() {
    if (_alsoPlayLoop) {
        if (!IsPlaying(LoopEmitter)) return;
        StopEmitterSound(LoopEmitter.Get());
    }
    // Without a loop emitter nothing above holds the tail back, and only the checks in
    // PlayEmitterSound still apply.
    if (_playTailSound) PlayEmitterSound(TailSound.Get());
}

void BespokeAdvanced::Reflect(tw::TypeBuilder<BespokeAdvanced>& type) {
    type.Base<BespokeSound>()
        .Field("Input", &BespokeAdvanced::Input)
        .Field("HeadSound", &BespokeAdvanced::HeadSound)
        .Field("SameSoundForBoth", &BespokeAdvanced::SameSoundForBoth)
        .Field("HeadSound_Down", &BespokeAdvanced::HeadSound_Down)
        .Field("TailSound", &BespokeAdvanced::TailSound)
        .Field("LoopEmitter", &BespokeAdvanced::LoopEmitter)
        .Method("BeginSound", &BespokeAdvanced::BeginSound)
        .Method("StopSound", &BespokeAdvanced::StopSound);
}

TW_REGISTER_COMPONENT(BespokeAdvanced)

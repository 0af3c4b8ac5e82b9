/*
 * Plays head sounds straight from the finger's taps and releases, while the loop's end is decided
 * by polling the Input signal in CommenceUpdate. Prepare records which emitters are assigned, and
 * the other methods go by those flags.
 */
#include "audio/BespokeOneshot.h"

#include "input/InputSource.h"
#include "platform/audio/AudioEmitter.h"
#include "platform/os/Log.h"

void BespokeOneshot::Prepare() {
    BespokeSound::Prepare();
    _alsoPlayLoop = static_cast<bool>(LoopEmitter);
    _playReleaseSound = static_cast<bool>(ReleaseHeadSound);
    _playTapSound = static_cast<bool>(TapHeadSound);
    _playTailSound = static_cast<bool>(TailEmitter);
    if (!Input) tw::Log::Error("<color=red>Assign Input</color>");
}

void BespokeOneshot::Deactivate() {
    BespokeSound::Deactivate();
    if (_alsoPlayLoop) StopLoop();
}

void BespokeOneshot::OnTap() {
    if (_alsoPlayLoop) PlayLoop();
    if (_playTapSound) PlayEmitterSound(TapHeadSound.Get());
}

void BespokeOneshot::OnRelease() {
    // With SameSoundForBoth the release emitter is ignored even if assigned, and a missing tap
    // emitter leaves the release without a head sound.
    if (SameSoundForBoth) {
        if (_playTapSound) PlayEmitterSound(TapHeadSound.Get());
    } else if (_playReleaseSound) {
        PlayEmitterSound(ReleaseHeadSound.Get());
    }
    if (_alsoPlayLoop) PlayLoop();
}

void BespokeOneshot::PlayLoop() {
    // Stopping first lets a tap or release in mid-travel restart the loop from its beginning.
    StopLoop();
    if (!IsPlaying(LoopEmitter)) PlayEmitterSound(LoopEmitter.Get());
}

void BespokeOneshot::StopLoop() {
    if (IsPlaying(LoopEmitter)) StopEmitterSound(LoopEmitter.Get());
}

void BespokeOneshot::CommenceUpdate() {
    const InputSource* input = Input.Get();
    // The tail depends on the loop: without LoopEmitter this returns early and TailEmitter is
    // never played.
    if (!_alsoPlayLoop || !input) return;
    const float o = input->Output;
    // A loop started while the signal still rests at 0.0 is not cut off, because the flag is false
    // until the signal leaves the end. Moving to 0.4 sets it, and reaching 0.995 stops the loop
    // and plays the tail once.
    if (o < 0.01f || o > 0.99f) {
        if (!_withinRange) return;
        _withinRange = false;
        StopLoop();
        if (_playTailSound) PlayEmitterSound(TailEmitter.Get());
    } else {
        _withinRange = true;
    }
}

void BespokeOneshot::Reflect(tw::TypeBuilder<BespokeOneshot>& type) {
    type.Base<BespokeSoundOnInput>()
        .Field("Input", &BespokeOneshot::Input)
        .Required()
        .Field("TapHeadSound", &BespokeOneshot::TapHeadSound)
        .Field("SameSoundForBoth", &BespokeOneshot::SameSoundForBoth)
        .Field("ReleaseHeadSound", &BespokeOneshot::ReleaseHeadSound)
        .Field("TailEmitter", &BespokeOneshot::TailEmitter)
        .Field("LoopEmitter", &BespokeOneshot::LoopEmitter);
}

TW_REGISTER_COMPONENT(BespokeOneshot)

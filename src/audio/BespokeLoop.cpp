/*
 * Runs one looping emitter according to its mode. Activate starts the modes that sound from the
 * beginning, while taps and releases both end up in ChangeDirection, where true means a tap.
 */
#include "audio/BespokeLoop.h"

#include "platform/audio/AudioEmitter.h"
#include "platform/os/Log.h"

std::span<const tw::EnumName<BespokeLoop::Mode>> EnumNamesOf(BespokeLoop::Mode) {
    using M = BespokeLoop::Mode;
    // Static storage is required because the returned span only points at this array.
    static constexpr tw::EnumName<M> names[] = {
        {M::Constant, "Constant"}, {M::OnTap, "OnTap"}, {M::OnRelease, "OnRelease"}, {M::OnBoth, "OnBoth"}};
    return names;
}

void BespokeLoop::Activate() {
    // The base call has to come first: it samples the sounds switch into _muted, which the direct
    // Play below tests itself because it bypasses PlayEmitterSound.
    BespokeSound::Activate();
    // The other two modes wait for input, so OnRelease stays silent until the first release.
    if (Loop != Mode::Constant && Loop != Mode::OnBoth) return;
    tw::AudioEmitter* loop = LoopEmitter.Get();
    if (!loop) {
        tw::Log::Error("<color=red>Assign loop emitter</color>");
        return;
    }
    // The level becomes active only after every Activate, so this start cannot wait for it.
    if (!_muted && !loop->IsPlaying()) loop->Play();
}

void BespokeLoop::Deactivate() {
    BespokeSound::Deactivate();
    if (IsPlaying(LoopEmitter)) StopEmitterSound(LoopEmitter.Get());
}

void BespokeLoop::OnTap() {
    ChangeDirection(true);
}

void BespokeLoop::OnRelease() {
    ChangeDirection(false);
}

void BespokeLoop::ChangeDirection(bool up) {
    tw::AudioEmitter* loop = LoopEmitter.Get();
    switch (Loop) {
        case Mode::OnBoth:
            // Stopping first makes the loop start over instead of carrying on. A missing emitter
            // is harmless here, since both helpers check for null.
            StopEmitterSound(loop);
            PlayEmitterSound(loop);
            break;
        case Mode::OnTap:
            if (up)
                PlayEmitterSound(loop);
            else
                StopEmitterSound(loop);
            break;
        case Mode::OnRelease:
            if (up)
                StopEmitterSound(loop);
            else
                PlayEmitterSound(loop);
            break;
        case Mode::Constant:
            break;
    }
}

void BespokeLoop::Reflect(tw::TypeBuilder<BespokeLoop>& type) {
    type.Base<BespokeSoundOnInput>()
        .Field("LoopEmitter", &BespokeLoop::LoopEmitter)
        .Field("Loop", &BespokeLoop::Loop);
}

TW_REGISTER_COMPONENT(BespokeLoop)

/*
 * Runs the dance as a chain of delays, clip events and beats. DoDance waits, then sets the dancing
 * bool; ReadyToDance subscribes Jump to the beat counter; Jump and DoneJump alternate through
 * _midJump until the count reaches Jumps. StopDancing then confirms the goal and clears the bool
 * after another delay. _currentlyDancing marks the span in which the victory is still to be
 * confirmed.
 */
#include "results/VictoryDanceAnimator.h"

#include "audio/HapticPrompter.h"
#include "audio/SoundPrompter.h"
#include "core/GameCore.h"
#include "input/BeatCounter.h"
#include "level/SceneCore.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioEmitter.h"
#include "results/VictoryZone.h"

void VictoryDanceAnimator::Prepare() {
    _danceId = tw::Animator::StringToHash("dancing");
    _jumpId = tw::Animator::StringToHash("jump");
    const ::SceneCore* level = SceneCore.Get();
    if (!level) return;
    _beatCounter = level->BeatCounter;
    const ::GameCore* hub = level->PlayingSolo ? nullptr : level->GameCore.Get();
    if (!hub) return;
    _sound = hub->SoundPrompter;
    _haptic = hub->HapticPrompter;
}

void VictoryDanceAnimator::DoDance() {
    _midJump = false;
    _currentlyDancing = true;
    // Ends a pose or release left from an earlier dance, which could otherwise switch the dancing
    // bool during this one.
    StopAllCoroutines();
    StartCoroutine(StartPose());
}

tw::Routine VictoryDanceAnimator::StartPose() {
    co_await tw::Seconds{PoseDelay};
    _jumpCount = 0;
    if (_animator) _animator->SetBool(_danceId, true);
}

void VictoryDanceAnimator::ReadyToDance() {
    StopListening();  // a pose clip played twice must not count each beat twice
    if (!_currentlyDancing || !_beatCounter) return;
    _beatCounter->DoBeat.Subscribe(this, &VictoryDanceAnimator::Jump);
    _listening = _beatCounter;
}

void VictoryDanceAnimator::Jump() {
    // Beats that fall while a jump is in progress are dropped, so the three jumps may take more
    // than three beats.
    if (_midJump) return;
    _midJump = true;
    if (_animator) _animator->SetTrigger(_jumpId);
    if (_sound && Emitter) _sound->PlaySound(Emitter.Get());
    if (_haptic) _haptic->PlayLauncherImpact();
}

void VictoryDanceAnimator::DoneJump() {
    _midJump = false;
    // A jump cut short by StopDancing can still end here later; it must not be counted or confirm
    // the goal again.
    if (!_currentlyDancing) return;
    _jumpCount += 1;
    if (_jumpCount >= Jumps) StopDancing();
}

void VictoryDanceAnimator::StopDancing() {
    // Cleared first: accepting the victory can leave the level, whose deactivation ends a dance under way.
    _currentlyDancing = false;
    StopListening();
    StopAllCoroutines();  // a pose still pending must not start after the dance
    if (VictoryZone) VictoryZone->CanConfirmDidDance();
    // Must start after StopAllCoroutines, which would otherwise cancel it.
    StartCoroutine(ReleasePose());
}

tw::Routine VictoryDanceAnimator::ReleasePose() {
    co_await tw::Seconds{PoseDelay};
    if (_animator) _animator->SetBool(_danceId, false);
}

void VictoryDanceAnimator::StopListening() {
    if (_listening) _listening->DoBeat.Unsubscribe(this, &VictoryDanceAnimator::Jump);
    _listening = nullptr;
}

void VictoryDanceAnimator::Deactivate() {
    // A finished dance has already cleared the flag, so leaving afterwards does not confirm the
    // goal again.
    if (_currentlyDancing) StopDancing();
}

void VictoryDanceAnimator::Reflect(tw::TypeBuilder<VictoryDanceAnimator>& type) {
    type.Base<SceneObject>()
        .Field("VictoryZone", &VictoryDanceAnimator::VictoryZone)
        .Field("Emitter", &VictoryDanceAnimator::Emitter)
        .Field("_animator", &VictoryDanceAnimator::_animator)
        .Method("ReadyToDance", &VictoryDanceAnimator::ReadyToDance)
        .Method("DoneJump", &VictoryDanceAnimator::DoneJump);
}

TW_REGISTER_COMPONENT(VictoryDanceAnimator)

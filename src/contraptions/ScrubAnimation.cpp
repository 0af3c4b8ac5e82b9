/*
 * Plays one animation state at a time computed from input signals on every fixed step. Init finds
 * the animator and hashes the state name, so it must run before Prepare, which sets the animator's
 * speed to 1. Each step then either takes the source's output as the time or adds to a running
 * total, wraps a negative result and hands it to Play.
 */
#include "contraptions/ScrubAnimation.h"

#include <cmath>

#include "input/InputSource.h"
#include "input/Remapper.h"
#include "platform/anim/Animator.h"

std::span<const tw::EnumName<ScrubAnimation::InputMode>> EnumNamesOf(ScrubAnimation::InputMode) {
    using M = ScrubAnimation::InputMode;
    static constexpr tw::EnumName<M> names[] = {{M::Scrub, "Scrub"},
                                                {M::AutoLoop, "AutoLoop"},
                                                {M::LoopOnHold, "LoopOnHold"},
                                                {M::ReverseLoopOnHold, "ReverseLoopOnHold"}};
    return names;
}

void ScrubAnimation::Init() {
    anim = GetComponent<tw::Animator>();
    if (tw::Animator* a = anim.Get()) a->Speed = 0.0f;
    _stateId = tw::Animator::StringToHash(AnimName);
    // Reverse affects just the three loop modes; Scrub ignores _direction.
    if (Reverse) _direction = -1.0f;
}

void ScrubAnimation::Prepare() {
    if (tw::Animator* a = anim.Get()) a->Speed = 1.0f;
}

void ScrubAnimation::Deactivate() {
    SceneObject::Deactivate();
    if (tw::Animator* a = anim.Get()) a->Speed = 0.0f;
}

void ScrubAnimation::CommenceFixedUpdate() {
    const float dt = DeltaTime;
    switch (Mode) {
        case InputMode::Scrub:
            _scrubVal = ::InputSource::OutputOf(InputSource);
            break;
        case InputMode::AutoLoop:
            // With FixedInput at 1, Speed 0.5 and a step of 0.02 s this adds 0.01, so one pass of
            // the clip takes 100 steps.
            _accumInput += ::InputSource::OutputOf(FixedInput) * _direction * Speed * dt;
            break;
        case InputMode::LoopOnHold:
            _accumInput += ::InputSource::OutputOf(FixedInput) * ::InputSource::OutputOf(InputSource) *
                           _direction * Speed * dt;
            break;
        case InputMode::ReverseLoopOnHold:
            _accumInput += ::InputSource::OutputOf(FixedInput) *
                           Remapper::ZeroOneToNegOneOne(::InputSource::OutputOf(InputSource), -1, 1) *
                           _direction * Speed * dt;
            break;
    }
    // Nothing here resets the total, so a loop goes on from the same point after a deactivation.
    if (Mode != InputMode::Scrub) _scrubVal = _accumInput;
    // A loop run backward goes round through the end of the clip instead of sticking at its start.
    const float shown = _scrubVal < 0.0f ? _scrubVal - std::floor(_scrubVal) : _scrubVal;
    // A value of -0.25 is shown at 0.75, while 1.25 is passed on unchanged.
    if (tw::Animator* a = anim.Get()) a->Play(_stateId, shown);
}

void ScrubAnimation::Reflect(tw::TypeBuilder<ScrubAnimation>& type) {
    type.Base<SceneObject>()
        .Field("InputSource", &ScrubAnimation::InputSource)
        .Field("FixedInput", &ScrubAnimation::FixedInput)
        .Field("Speed", &ScrubAnimation::Speed)
        .Field("Reverse", &ScrubAnimation::Reverse)
        .Field("Mode", &ScrubAnimation::Mode)
        .Field("AnimName", &ScrubAnimation::AnimName);
}

TW_REGISTER_COMPONENT(ScrubAnimation)

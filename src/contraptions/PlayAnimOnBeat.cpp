/*
 * Passes the up or down value of a beat input's Changed event to one animator bool, listening only
 * between Activate and Deactivate.
 */
#include "contraptions/PlayAnimOnBeat.h"

#include "input/AdvancedBeatInput.h"
#include "platform/anim/Animator.h"

void PlayAnimOnBeat::Prepare() {
    SceneObject::Prepare();
    _animator = GetComponent<tw::Animator>();
    // Frozen here, so the animator does not run until Activate sets its speed to 1.
    if (tw::Animator* a = _animator.Get()) a->Speed = 0.0f;
    _boolHash = tw::Animator::StringToHash(_boolName);
}

void PlayAnimOnBeat::Activate() {
    SceneObject::Activate();
    if (tw::Animator* a = _animator.Get()) a->Speed = 1.0f;
    if (AdvancedBeatInput* input = Input.Get()) {
        input->Changed.Subscribe(this, &PlayAnimOnBeat::PlayAnim);
        // Remembered so that Deactivate unsubscribes from this same input even if Input has been
        // pointed elsewhere since.
        _listenedTo = input;
    }
}

void PlayAnimOnBeat::Deactivate() {
    SceneObject::Deactivate();
    if (AdvancedBeatInput* input = _listenedTo.Get())
        input->Changed.Unsubscribe(this, &PlayAnimOnBeat::PlayAnim);
    _listenedTo.Reset();
}

void PlayAnimOnBeat::PlayAnim(bool up) {
    if (tw::Animator* a = _animator.Get()) a->SetBool(_boolHash, up);
}

void PlayAnimOnBeat::Reflect(tw::TypeBuilder<PlayAnimOnBeat>& type) {
    type.Base<SceneObject>()
        .Field("Input", &PlayAnimOnBeat::Input)
        .Method("PlayAnim", &PlayAnimOnBeat::PlayAnim);
}

TW_REGISTER_COMPONENT(PlayAnimOnBeat)

/*
 * Triggers a lever's pull animation and keeps the caller's callback until the clip's end event
 * hands control back.
 */
#include "results/LeverController.h"

#include "platform/anim/Animator.h"

void LeverController::Prepare() {
    _animator = GetComponent<tw::Animator>();
    _pullId = tw::Animator::StringToHash("PullDown");
}

void LeverController::PullLever(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    if (_animator) _animator->SetTrigger(_pullId);
}

void LeverController::LeverAnimFinished() {
    // Moved out and cleared before the call, so a callback that pulls the lever again does not
    // lose its new callback.
    auto done = std::move(_onComplete);
    _onComplete = nullptr;
    if (done) done();
}

void LeverController::Reflect(tw::TypeBuilder<LeverController>& type) {
    type.Base<SceneObject>().Method("LeverAnimFinished", &LeverController::LeverAnimFinished);
}

TW_REGISTER_COMPONENT(LeverController)

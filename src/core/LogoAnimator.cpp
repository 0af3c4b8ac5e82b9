/*
 * Relays between the logo's animation and the core driver: PlayedOnce passes on to OkGo, HideAnim
 * fires the animator's trigger and Finished passes on to PlayedLogoAnim. The boot thus moves at
 * the pace of the animation, and a missing reference is logged and ends the relay at that step.
 */
#include "core/LogoAnimator.h"

#include "core/CoreFunctionCaller.h"
#include "platform/anim/Animator.h"
#include "platform/os/Log.h"

void LogoAnimator::PlayedOnce() {
    if (CoreFunctionCaller* driver = CoreFuncCaller.Get())
        driver->OkGo();
    else
        tw::Log::Error("<color=red>Assign CoreFuncCaller</color>");
}

void LogoAnimator::HideAnim() {
    if (tw::Animator* animator = _animator.Get())
        animator->SetTrigger("Hide");
    else
        tw::Log::Error("<color=red>Assign _animator</color>");
}

void LogoAnimator::Finished() {
    if (CoreFunctionCaller* driver = CoreFuncCaller.Get())
        driver->PlayedLogoAnim();
    else
        tw::Log::Error("<color=red>Assign CoreFuncCaller</color>");
}

void LogoAnimator::Reflect(tw::TypeBuilder<LogoAnimator>& type) {
    type.Field("CoreFuncCaller", &LogoAnimator::CoreFuncCaller)
        .Required()
        .Field("_animator", &LogoAnimator::_animator)
        .Required()
        .Method("PlayedOnce", &LogoAnimator::PlayedOnce)
        .Method("HideAnim", &LogoAnimator::HideAnim)
        .Method("Finished", &LogoAnimator::Finished);
}

TW_REGISTER_COMPONENT(LogoAnimator)

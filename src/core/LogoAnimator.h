#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace tw {
class Animator;
}
class CoreFunctionCaller;

// Drives the boot logo. Sits beside the logo's animator, whose clips call PlayedOnce (end of the first
// play: the boot load starts) and Finished (end of the hide animation: the main loop starts).
class LogoAnimator : public tw::Component {
public:
    tw::Ref<CoreFunctionCaller> CoreFuncCaller;  // authored
    tw::Ref<tw::Animator> _animator;             // authored: the logo's animation controller

    void PlayedOnce();
    // Plays the hide animation (the controller's "Hide" trigger).
    void HideAnim();
    void Finished();

    static void Reflect(tw::TypeBuilder<LogoAnimator>& type);
};

/*
 * Reacts to the ball's entry by triggering an animation and removing the ball, and polls two keys
 * on each update for a second animation and for switching nodes on and off. The animator found in
 * Prepare serves both paths; without one the ball is still removed and the nodes still switch.
 */
#include "contraptions/RocketAnimation.h"

#include "level/BallCore.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"

void RocketAnimation::Prepare() {
    TriggerReactor::Prepare();
    _animator = GetComponent<tw::Animator>();
    if (!_animator)
        if (const tw::Node* node = GetNode()) _animator = node->GetComponentInChildren<tw::Animator>(true);
}

void RocketAnimation::Entered() {
    if (tw::Animator* a = _animator.Get()) a->SetTrigger("shutdoor");
    if (::BallCore* ball = BallCore.Get()) ball->Remove(false);
}

void RocketAnimation::CommenceUpdate() {
    if (tw::Input::GetKeyDown(tw::Key::B))
        if (tw::Animator* a = _animator.Get()) a->SetTrigger("blast");
    if (tw::Input::GetKeyDown(tw::Key::R)) {
        // TurnOn is applied first, so a node listed in both ends up inactive.
        for (const auto& n : TurnOn)
            if (tw::Node* node = n.Get()) node->SetActive(true);
        for (const auto& n : TurnOff)
            if (tw::Node* node = n.Get()) node->SetActive(false);
    }
}

void RocketAnimation::Reflect(tw::TypeBuilder<RocketAnimation>& type) {
    type.Base<TriggerReactor>()
        .Field("TurnOn", &RocketAnimation::TurnOn)
        .Field("TurnOff", &RocketAnimation::TurnOff);
}

TW_REGISTER_COMPONENT(RocketAnimation)

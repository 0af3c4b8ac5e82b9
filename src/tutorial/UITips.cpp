/*
 * Turns tip numbers into animator parameters and switches them on and off. Activate must run
 * first, since it finds the animator and builds the table that the other calls look numbers up in.
 * A tip number is a position in the controller's parameter list, so reordering the parameters
 * there changes which tip a number plays.
 */
#include "tutorial/UITips.h"

#include "platform/anim/Animator.h"
#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "tutorial/TutorialTeacher.h"

void UITips::Activate() {
    _animator = GetComponent<tw::Animator>();
    if (!_animator && GetNode()) _animator = GetNode()->GetComponentInChildren<tw::Animator>(true);
    // Cleared before the controller check, so a second Activate adds no duplicates and a missing
    // controller leaves no stale entries.
    Anims.clear();
    const tw::AnimatorController* controller = _animator ? _animator->ControllerInUse() : nullptr;
    if (!controller) {
        tw::Log::Error("<color=red>UITips: no animation controller for the interface tips</color>");
        return;
    }
    for (size_t i = 0; i < controller->Parameters.size(); ++i) {
        const tw::AnimatorParameter& p = controller->Parameters[i];
        Anims.push_back(GestureAnim{p.Name, static_cast<int>(i), p.Id});
    }
}

void UITips::PlayTipAnim(int animNumber) {
    // With four entries, 0 to 3 pass and 4 is logged and dropped.
    if (animNumber < 0 || static_cast<size_t>(animNumber) >= Anims.size()) {
        tw::Log::Error(tw::Format("<color=red>UITips: no tip {0}</color>", animNumber));
        return;
    }
    ToggleTip(Anims[static_cast<size_t>(animNumber)].ParameterHash, true);
}

// Takes a parameter's id, not a tip number.
void UITips::ToggleTip(int animParam, bool show) {
    if (_animator) _animator->SetBool(animParam, show);
}

void UITips::FalsifyAllParams() {
    for (const GestureAnim& anim : Anims)
        ToggleTip(anim.ParameterHash, false);
}

bool UITips::IsPlaying(int animNumber) const {
    if (!_animator || animNumber < 0 || static_cast<size_t>(animNumber) >= Anims.size()) return false;
    return _animator->GetBool(Anims[static_cast<size_t>(animNumber)].ParameterHash);
}

void UITips::Reflect(tw::TypeBuilder<UITips>& type) {
    type.Base<LiveCoreObject>()
        .Field("TutorialManager", &UITips::TutorialManager)
        .Method("PlayTipAnim", &UITips::PlayTipAnim)
        .Method("PlayNoTipAnim", &UITips::PlayNoTipAnim);
}

TW_REGISTER_COMPONENT(UITips)

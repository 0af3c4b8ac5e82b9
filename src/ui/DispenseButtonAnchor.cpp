/*
 * Drives one animator bool from the UI state: true in the game or tutorial state, false in any
 * other. Init takes the state controller from the hub, Activate subscribes CheckState to its
 * changes and Deactivate removes that subscription. The pose is therefore decided when a state
 * change arrives.
 */
#include "ui/DispenseButtonAnchor.h"

#include "core/GameCore.h"
#include "core/StateController.h"
#include "platform/anim/Animator.h"

namespace BrassOwl::MenuUI {

void DispenseButtonAnchor::Init() {
    UIButton::Init();
    if (GameCore) _state = GameCore->StateController;
    _emergedId = tw::Animator::StringToHash("emerged");
}

void DispenseButtonAnchor::Activate() {
    UIButton::Activate();
    if (::StateController* states = _state.Get())
        states->StateChanged.Subscribe(this, &DispenseButtonAnchor::CheckState);
}

void DispenseButtonAnchor::Deactivate() {
    if (::StateController* states = _state.Get())
        states->StateChanged.Unsubscribe(this, &DispenseButtonAnchor::CheckState);
    UIButton::Deactivate();
}

// A missing state controller counts as not playing, so the holder retracts.
void DispenseButtonAnchor::CheckState() {
    const ::StateController* states = _state.Get();
    if (states &&
        (states->CurrentState == states->InGameState || states->CurrentState == states->TutorialState))
        Emerge();
    else
        Retract();
}

void DispenseButtonAnchor::Emerge() {
    // Going from the tutorial to the game calls Emerge twice in a row; the second call stops here
    // and leaves the animator alone.
    if (_emerged) return;
    _emerged = true;
    if (tw::Animator* animator = _animator.Get()) animator->SetBool(_emergedId, true);
}

void DispenseButtonAnchor::Retract() {
    if (!_emerged) return;
    _emerged = false;
    if (tw::Animator* animator = _animator.Get()) animator->SetBool(_emergedId, false);
}

void DispenseButtonAnchor::Reflect(tw::TypeBuilder<DispenseButtonAnchor>& type) {
    type.Base<UIButton>().Field("_animator", &DispenseButtonAnchor::_animator);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::DispenseButtonAnchor)

#include "tutorial/ControlsTips.h"

#include "input/InputSource.h"
#include "platform/anim/Animator.h"
#include "platform/os/Log.h"

namespace {
const int kState = tw::Animator::StringToHash("state");
}

void ControlsTips::Prepare() {
    Controller();
}

tw::Animator* ControlsTips::Controller() {
    if (!_animator) {
        _animator = GetComponent<tw::Animator>();
        if (!_animator && GetNode()) _animator = GetNode()->GetComponentInChildren<tw::Animator>(true);
        if (!_animator) tw::Log::Error("<color=red>ControlsTips: no Animator on the tip panel</color>");
    }
    return _animator.Get();
}

void ControlsTips::ShowTip(int tipNumber) {
    if (tw::Animator* animator = Controller()) animator->SetInteger(kState, tipNumber);
}

int ControlsTips::CurrentTip() const {
    const tw::Animator* animator = _animator.Get();
    return animator ? animator->GetInteger(kState) : NoTip;
}

void ControlsTips::SetInputs(InputSource* tapSource, InputSource* holdSouce) {
    Tap = tapSource;
    HoldAndRelease = holdSouce;
    Grabbed.Raise();
}

void ControlsTips::Reflect(tw::TypeBuilder<ControlsTips>& type) {
    type.Base<SceneObject>()
        .Method("HideTips", &ControlsTips::HideTips)
        .Method("ShowTip", &ControlsTips::ShowTip);
}

TW_REGISTER_COMPONENT(ControlsTips)

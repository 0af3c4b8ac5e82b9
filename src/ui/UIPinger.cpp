/*
 * Finds the animator on its own node at Awake and has it play a shared preset on each call;
 * without an animator the call does nothing.
 */
#include "ui/UIPinger.h"

#include "platform/scene/Node.h"
#include "ui/AnimStyle.h"
#include "ui/RectAnimator.h"
#include "ui/UIAnim.h"

void UIPinger::Awake() {
    _animator = GetNode()->GetComponent<RectAnimator>();
}

void UIPinger::BwoobAnim() {
    if (RectAnimator* animator = _animator.Get()) animator->DoAnim(AnimStyle::Bwoob.Get());
}

void UIPinger::Reflect(tw::TypeBuilder<UIPinger>& type) {
    type.Method("BwoobAnim", &UIPinger::BwoobAnim);
}

TW_REGISTER_COMPONENT(UIPinger)

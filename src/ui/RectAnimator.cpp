/*
 * DoAnim starts a coroutine that multiplies the scale stored at Init by the preset's ease each
 * frame, then puts the stored scale back.
 */
#include "ui/RectAnimator.h"

#include <algorithm>

#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIAnim.h"

void RectAnimator::Init() {
    LiveCoreObject::Init();
    _rect = &tw::RectTransform::Of(*GetNode());
    // Taken once, so one animation never builds on the scale left by another.
    _initialScale = GetNode()->LocalScale();
}

void RectAnimator::DoAnim(const UIAnim* anim, bool /*hideAfter*/) {
    if (!anim) {
        tw::Log::Error("<color=red>No anim type chosen</color>");
        return;
    }
    StartCoroutine(Animate(tw::Ref<UIAnim>(anim)));
}

tw::Routine RectAnimator::Animate(tw::Ref<UIAnim> anim) {
    _animating = true;
    float elapsed = 0.0f;
    _percentageDone = 0.0f;
    GetNode()->SetLocalScale(_initialScale);
    // The preset is tested again after each frame: if it goes away midway, the loop ends and the
    // scale is still restored. A Duration of 0 skips the loop.
    while (anim && elapsed < anim->Duration) {
        elapsed += GetWorld()->Time().DeltaTime();
        const float t = anim->Duration > 0.0f ? std::clamp(elapsed / anim->Duration, 0.0f, 1.0f) : 0.0f;
        _percentageDone = t;
        GetNode()->SetLocalScale(_initialScale * anim->Ease(t));
        co_await tw::NextFrame{};
    }
    _percentageDone = 1.0f;
    // Restores the exact scale even when the ease does not end at 1.
    GetNode()->SetLocalScale(_initialScale);
    _animating = false;
}

void RectAnimator::Reflect(tw::TypeBuilder<RectAnimator>& type) {
    type.Base<LiveCoreObject>();
}

TW_REGISTER_COMPONENT(RectAnimator)

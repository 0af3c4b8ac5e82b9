/*
 * Slides a rectangle by writing its anchored position once per frame from a coroutine. Show and
 * Hide run the same routine and differ only in the offset and curve they pick. Positions are
 * computed from the place recorded at Init, not from where the last slide stopped, so repeated
 * slides do not drift.
 */
#include "tutorial/TutorialTipAnimator.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

void TutorialTipAnimator::Init() {
    LiveCoreObject::Init();
    _rect = GetComponent<tw::RectTransform>();
    if (_rect) _initPos = _rect->AnchoredPosition;
}

void TutorialTipAnimator::Show() {
    StartCoroutine(AnimateTip(true));
}

void TutorialTipAnimator::Hide() {
    StartCoroutine(AnimateTip(false));
}

tw::Routine TutorialTipAnimator::AnimateTip(bool direction) {
    const glm::vec2 offset = direction ? InOffset : OutOffset;
    const tw::AnimationCurve& curve = direction ? EaseIn : EaseOut;
    float t = 0.0f;
    while (t < Duration) {
        t += GetWorld() ? GetWorld()->Time().DeltaTime() : 0.0f;
        const float u = Duration > 0.0f ? std::clamp(t / Duration, 0.0f, 1.0f) : 0.0f;
        const float c = std::clamp(curve.Evaluate(u), 0.0f, 1.0f);
        // At c = 1 the tip is at its place, at c = 0 a full offset before it: place (0, 0) and
        // offset (0, 100) give (0, -100) at c = 0.
        if (tw::RectTransform* rect = _rect.Get()) rect->AnchoredPosition = (_initPos - offset) + offset * c;
        co_await tw::NextFrame{};
    }
}

void TutorialTipAnimator::Reflect(tw::TypeBuilder<TutorialTipAnimator>& type) {
    type.Base<LiveCoreObject>()
        .Field("InOffset", &TutorialTipAnimator::InOffset)
        .Field("OutOffset", &TutorialTipAnimator::OutOffset)
        .Field("Duration", &TutorialTipAnimator::Duration)
        .Field("EaseIn", &TutorialTipAnimator::EaseIn)
        .Field("EaseOut", &TutorialTipAnimator::EaseOut)
        .Method("Show", &TutorialTipAnimator::Show)
        .Method("Hide", &TutorialTipAnimator::Hide);
}

TW_REGISTER_COMPONENT(TutorialTipAnimator)

/*
 * Runs a panel's show and hide as alpha fades, in a coroutine that advances once per frame.
 * Showing switches the canvas on and then fades; hiding fades first and leaves the switch-off to
 * the completion callback. Fades that overlap share one stored callback and one alpha.
 */
#include "ui/UIBG.h"

#include <algorithm>
#include <array>

#include "platform/scene/World.h"
#include "platform/ui/CanvasRenderer.h"

namespace {
constexpr std::array<tw::EnumName<UIBG::FadeDirection>, 2> kDirections{{
    {UIBG::FadeDirection::In, "In"},
    {UIBG::FadeDirection::Out, "Out"},
}};
}  // namespace

std::span<const tw::EnumName<UIBG::FadeDirection>> EnumNamesOf(UIBG::FadeDirection) {
    return kDirections;
}

void UIBG::Show() {
    UICanvas::Show();
    Fade(FadeOnShow, {});
}

void UIBG::Hide() {
    Active = false;  // fading out: a Show meanwhile must not be skipped
    Fade(FadeOnHide, [this] { UICanvas::Hide(); });
}

void UIBG::Fade(FadeDirection direction, std::function<void()> onComplete) {
    // Replaces the callback of a fade still running: a Show during a hide fade stores an empty
    // one, so the older fade ends without switching the canvas off.
    _onComplete = std::move(onComplete);
    if (direction == FadeDirection::Out)
        StartCoroutine(Fading(false, FadeOutDuration, EaseOut));
    else
        StartCoroutine(Fading(true, FadeInDuration, EaseIn));
}

tw::Routine UIBG::Fading(bool fadingIn, float duration, tw::AnimationCurve ease) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const float a = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 0.0f;
        // Fading out runs the curve backwards: a quarter of the way through, it is sampled at
        // 0.75.
        SetCanvasAlpha(ease(fadingIn ? a : 1.0f - a));
        elapsed += GetWorld()->Time().DeltaTime();
        co_await tw::NextFrame{};
    }
    // The loop ends without applying the last value, so it is set here; a duration of zero comes
    // straight to it.
    SetCanvasAlpha(ease(fadingIn ? 1.0f : 0.0f));
    // A copy: the callback may start another fade, which replaces the stored one.
    if (std::function<void()> done = _onComplete) done();
}

void UIBG::SetCanvasAlpha(float perc) {
    if (tw::CanvasRenderer* element = _canvasRenderer.Get()) element->SetAlpha(perc);
    ReadAlpha = perc;
}

void UIBG::Reflect(tw::TypeBuilder<UIBG>& type) {
    type.Base<BrassOwl::MenuUI::UICanvas>()
        .Field("FadeOnShow", &UIBG::FadeOnShow)
        .Field("FadeOnHide", &UIBG::FadeOnHide)
        .Field("FadeInDuration", &UIBG::FadeInDuration)
        .Field("FadeOutDuration", &UIBG::FadeOutDuration)
        .Field("EaseIn", &UIBG::EaseIn)
        .Field("EaseOut", &UIBG::EaseOut)
        .Field("_canvasRenderer", &UIBG::_canvasRenderer)
        .Method("SetCanvasAlpha", &UIBG::SetCanvasAlpha);
}

TW_REGISTER_COMPONENT(UIBG)

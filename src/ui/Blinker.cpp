/*
 * Fades the element's alpha through one coroutine, where 1 is closed and 0 is open. Blink,
 * OpenEyes and CloseEyes only choose end values, length and curve for Fade, which stops the
 * running fade before starting the next.
 */
#include "ui/Blinker.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasRenderer.h"

void Blinker::Init() {
    UICanvas::Init();
    tw::CanvasRenderer* element = GetNode()->GetComponent<tw::CanvasRenderer>();
    _element = element;
    if (element) element->SetEnabled(true);
    SetAlpha(1.0f);
}

float Blinker::ReadAlpha() const {
    const tw::CanvasRenderer* element = _element.Get();
    return element ? element->GetAlpha() : 0.0f;
}

void Blinker::SetAlpha(float alpha) {
    if (tw::CanvasRenderer* element = _element.Get()) element->SetAlpha(alpha);
}

// Starts and ends open; the authored curve alone closes the lids in between.
void Blinker::Blink(float duration) {
    Fade(0.0f, 0.0f, duration, Ease);
}

void Blinker::OpenEyes() {
    Fade(1.0f, 0.0f, 1.0f, tw::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f));
}

void Blinker::CloseEyes() {
    Fade(0.0f, 1.0f, 1.0f, tw::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
}

void Blinker::Fade(float from, float to, float duration, tw::AnimationCurve ease) {
    // A new fade replaces one still running, so two never fight over the alpha.
    StopCoroutine(_fade);
    _fade = StartCoroutine(Fading(from, to, duration, std::move(ease)));
}

tw::Routine Blinker::Fading(float from, float to, float duration, tw::AnimationCurve ease) {
    MidLerp = true;
    SetAlpha(from);
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, so nothing is divided by it and the alpha jumps
    // to its end value.
    while (elapsed < duration) {
        SetAlpha(ease(std::clamp(elapsed / duration, 0.0f, 1.0f)));
        elapsed += tw::World::Current() ? tw::World::Current()->Time().DeltaTime() : 0.0f;
        co_await tw::NextFrame{};
    }
    // The loop stops short of the curve's end: with 0.25 s frames over 1 s, the last value read is
    // at 0.75.
    SetAlpha(to);
    MidLerp = false;
}

void Blinker::Reflect(tw::TypeBuilder<Blinker>& type) {
    type.Base<BrassOwl::MenuUI::UICanvas>().Field("Ease", &Blinker::Ease);
}

TW_REGISTER_COMPONENT(Blinker)

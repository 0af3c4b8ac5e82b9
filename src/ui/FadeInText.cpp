/*
 * Each activation hides the text, resets the timer and starts a delay routine; CoreUpdate raises
 * the alpha once that routine sets _fading.
 */
#include "ui/FadeInText.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

void FadeInText::Init() {
    LiveCoreObject::Init();
    _text = GetNode()->GetComponent<tw::Text>();
}

void FadeInText::Activate() {
    LiveCoreObject::Activate();
    if (tw::Text* text = _text.Get()) text->SetAlpha(0.0f);
    _timer = 0.0f;
    _fading = false;
    StartCoroutine(StartAfterDelay());
}

tw::Routine FadeInText::StartAfterDelay() {
    co_await tw::Seconds{Delay};
    _fading = true;
}

void FadeInText::CoreUpdate() {
    if (!_fading) return;
    // Time counts only after the delay: with FadeDuration 2, a timer of 0.5 gives alpha 0.25. A
    // duration of zero shows the text at once and avoids the division.
    _timer += DeltaTime;
    // Not limited: values above 1 draw as opaque.
    if (tw::Text* text = _text.Get()) text->SetAlpha(FadeDuration > 0.0f ? _timer / FadeDuration : 1.0f);
}

void FadeInText::Reflect(tw::TypeBuilder<FadeInText>& type) {
    type.Base<LiveCoreObject>()
        .Field("Delay", &FadeInText::Delay)
        .Field("FadeDuration", &FadeInText::FadeDuration);
}

TW_REGISTER_COMPONENT(FadeInText)

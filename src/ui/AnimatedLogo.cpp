/*
 * Moves the letters from one coroutine that runs on a single clock, each letter reading that clock
 * shifted by its index. Init must record the resting positions before Show, because the bounce is
 * added to them.
 */
#include "ui/AnimatedLogo.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

void AnimatedLogo::Init() {
    UICanvas::Init();
    _initialPositions.clear();
    // A missing letter still gets an entry, so the indexes of both lists stay matched.
    for (const auto& letter : Letters)
        _initialPositions.push_back(letter ? letter->AnchoredPosition : glm::vec2(0.0f));
}

void AnimatedLogo::Show() {
    UICanvas::Show();
    StopCoroutine(_bounce);
    _bounce = StartCoroutine(Bounce());
}

tw::Routine AnimatedLogo::Bounce() {
    // Starting below zero makes the delay part of the same clock.
    float time = -Delay;
    while (time < BounceLength) {
        time += GetWorld()->Time().DeltaTime();
        if (time > 0.0f) {
            for (size_t i = 0; i < Letters.size() && i < _initialPositions.size(); ++i) {
                tw::RectTransform* letter = Letters[i].Get();
                if (!letter) continue;
                const float start = LetterSpacing * static_cast<float>(i);
                // Letter 3 starts at 0.15 s; with Duration 0.5 it is halfway, t = 0.5, at 0.4 s.
                const float t = Duration > 0.0f ? std::clamp((time - start) / Duration, 0.0f, 1.0f) : 0.0f;
                letter->AnchoredPosition = {_initialPositions[i].x,
                                            _initialPositions[i].y + MaxYPos * Ease(t)};
            }
        }
        co_await tw::NextFrame{};
    }
}

void AnimatedLogo::Reflect(tw::TypeBuilder<AnimatedLogo>& type) {
    type.Base<BrassOwl::MenuUI::UICanvas>()
        .Field("Delay", &AnimatedLogo::Delay)
        .Field("Duration", &AnimatedLogo::Duration)
        .Field("MaxYPos", &AnimatedLogo::MaxYPos)
        .Field("Ease", &AnimatedLogo::Ease)
        .Field("Letters", &AnimatedLogo::Letters);
}

TW_REGISTER_COMPONENT(AnimatedLogo)

#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/time/Routine.h"
#include "ui/UICanvas.h"

namespace tw {
class CanvasRenderer;
}

// Full-screen black eyelids for scene changes; they start closed.
class Blinker : public BrassOwl::MenuUI::UICanvas {
public:
    tw::AnimationCurve Ease;  // authored: carries a blink
    bool MidLerp = false;     // true while fading

    void Init() override;
    float ReadAlpha() const;
    void Blink(float duration);
    void OpenEyes();
    void CloseEyes();

    static void Reflect(tw::TypeBuilder<Blinker>& type);

private:
    void SetAlpha(float alpha);
    void Fade(float from, float to, float duration, tw::AnimationCurve ease);
    tw::Routine Fading(float from, float to, float duration, tw::AnimationCurve ease);

    tw::Ref<tw::CanvasRenderer> _element;
    tw::CoroutineHandle _fade;
};

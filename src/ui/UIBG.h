#pragma once
#include <functional>
#include <span>

#include "platform/anim/AnimationCurve.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/time/Routine.h"
#include "ui/UICanvas.h"

namespace tw {
class CanvasRenderer;
}

// A background that fades as its panel is shown and hidden; the canvas goes off when the hide fade ends.
class UIBG : public BrassOwl::MenuUI::UICanvas {
public:
    enum class FadeDirection : int { In = 0, Out = 1 };

    FadeDirection FadeOnShow = FadeDirection::In;
    FadeDirection FadeOnHide = FadeDirection::Out;
    float FadeInDuration = 0.2f;   // seconds
    float FadeOutDuration = 0.2f;  // seconds
    tw::AnimationCurve EaseIn = tw::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    tw::AnimationCurve EaseOut = tw::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float ReadAlpha = 0.0f;                       // the last alpha applied
    tw::Ref<tw::CanvasRenderer> _canvasRenderer;  // authored: the element faded

    void Show() override;
    void Hide() override;
    // Fades are not stopped by newer ones; each calls the callback stored last when it ends.
    void Fade(FadeDirection direction, std::function<void()> onComplete);
    virtual void SetCanvasAlpha(float perc);

    static void Reflect(tw::TypeBuilder<UIBG>& type);
    friend std::span<const tw::EnumName<FadeDirection>> EnumNamesOf(FadeDirection);

private:
    tw::Routine Fading(bool fadingIn, float duration, tw::AnimationCurve ease);

    std::function<void()> _onComplete;
};

#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/time/Routine.h"
#include "ui/UICanvas.h"

namespace tw {
class RectTransform;
}

// The title whose letters bounce in turn, 0.05 s apart, each time it is shown.
class AnimatedLogo : public BrassOwl::MenuUI::UICanvas {
public:
    float Delay = 0.0f;     // seconds before the first letter moves
    float Duration = 0.5f;  // seconds of one letter's bounce
    float MaxYPos = 0.0f;   // canvas units at the ease's 1
    tw::AnimationCurve Ease;
    std::vector<tw::Ref<tw::RectTransform>> Letters;

    static constexpr float LetterSpacing = 0.05f;  // seconds between letters
    static constexpr float BounceLength = 15.0f;   // seconds a bounce runs for

    void Init() override;
    void Show() override;

    static void Reflect(tw::TypeBuilder<AnimatedLogo>& type);

private:
    tw::Routine Bounce();

    std::vector<glm::vec2> _initialPositions;
    tw::CoroutineHandle _bounce;
};

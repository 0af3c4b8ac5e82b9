#pragma once
#include <glm/glm.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/time/Routine.h"
#include "ui/UICanvas.h"

class RaycastBlocker;

// A panel that slides between an out-of-view and an in-view anchored position. Touches are blocked
// while it slides; hiding switches the canvas off when the slide out ends.
class MoveCanvasIntoView : public BrassOwl::MenuUI::UICanvas {
public:
    glm::vec2 InViewPos{0.0f};
    glm::vec2 OutOfViewPos{0.0f};
    float Duration = 0.3f;                                                              // seconds
    tw::AnimationCurve EaseIn = tw::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);  // may overshoot
    float T = 0.0f;                         // progress of the current slide
    bool SpecialYPosForLongIPhone = false;  // tall phones rest the panel at SpecialPos instead
    glm::vec2 SpecialPos{0.0f};

    void PreInit() override;
    void Init() override;
    void Finish() override;
    void Show() override;
    void Hide() override;
    // Slides without switching the canvas on (it must be on already to be seen).
    void SlowShow();
    void SlowHide();
    void MoveCanvas(bool enter);
    void BringIntoView();
    void ExitView();
    bool Sliding() const { return static_cast<bool>(_slide); }

    static void Reflect(tw::TypeBuilder<MoveCanvasIntoView>& type);

private:
    void StopSlide();
    void Slide(glm::vec2 target, bool hideAfter);
    tw::Routine Sliding(glm::vec2 target, bool hideAfter);
    void ReleaseBlock();

    glm::vec2 _currentPos{0.0f};
    tw::CoroutineHandle _slide;
    tw::Ref<::RaycastBlocker> _blocker;
    bool _holdsBlock = false;  // the running slide holds one count of the blocker
};

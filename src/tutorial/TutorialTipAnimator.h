#pragma once
#include <glm/glm.hpp>

#include "core/LiveCoreObject.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/time/Routine.h"

namespace tw {
class RectTransform;
}

// Slides a tip's rectangle in (Show) and out (Hide) along authored offsets and curves; both are called by
// animation events. A slide does not stop one already running: the later one wins frame by frame.
class TutorialTipAnimator : public LiveCoreObject {
public:
    glm::vec2 InOffset{0.0f, 0.0f};   // authored: the tip starts this far back from its place
    glm::vec2 OutOffset{0.0f, 0.0f};  // authored: and leaves by this much
    float Duration = 0.3f;            // authored, seconds
    tw::AnimationCurve EaseIn = tw::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    tw::AnimationCurve EaseOut = tw::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);

    void Init() override;
    void Show();
    void Hide();

    static void Reflect(tw::TypeBuilder<TutorialTipAnimator>& type);

    tw::Ref<tw::RectTransform> _rect;
    glm::vec2 _initPos{0.0f, 0.0f};

private:
    tw::Routine AnimateTip(bool direction);
};

#pragma once
#include <glm/vec3.hpp>

#include "core/LateLiveCoreObject.h"
#include "platform/anim/AnimationCurve.h"

namespace tw {
class LineRenderer;
}
class Scroller;
class CameraFocusEase;

// The line from a level's goal to its scoreboard, drawn on the line renderer of its node after all
// frame updates: it grows from the goal towards the scoreboard as the level becomes centred in the row.
class DrawLineToEndGoal : public LateLiveCoreObject {
public:
    tw::Ref<::Scroller> Scroller;  // authored; else the hub's
    tw::Ref<::CameraFocusEase> CameraFocusEase;
    float Width = 0.002f;  // metres
    tw::AnimationCurve Ease = tw::AnimationCurve::Linear(0, 0, 1, 1);

    void Init() override;
    void CoreLateUpdate() override;
    void AdjustLine(const glm::vec3& start, const glm::vec3& end);

    bool LineDrawn() const { return _lineDrawn; }

    static void Reflect(tw::TypeBuilder<DrawLineToEndGoal>& type);

private:
    tw::Ref<tw::LineRenderer> _line;
    bool _lineDrawn = false;
    glm::vec3 _lineStart{0.0f};
    glm::vec3 _lineEnd{0.0f};
};

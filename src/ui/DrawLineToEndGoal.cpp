/*
 * Draws a two-point line whose far end moves with how centred the level is and how far the camera
 * focus has eased. The line has no width until AdjustLine supplies its ends; from then on each
 * late update moves only the second point.
 */
#include "ui/DrawLineToEndGoal.h"

#include "core/GameCore.h"
#include "navigation/CameraFocusEase.h"
#include "navigation/Scroller.h"
#include "platform/anim/Mathf.h"
#include "platform/scene/Node.h"
#include "platform/ui/LineRenderer.h"

void DrawLineToEndGoal::Init() {
    // An authored scroller wins; the hub's is used only when none is set.
    if (!Scroller)
        if (const ::GameCore* hub = GameCore.Get()) Scroller = hub->Scroller;
    _line = GetNode()->GetComponent<tw::LineRenderer>();
    if (tw::LineRenderer* line = _line.Get()) {
        line->SetPositionCount(2);
        line->SetWidth(0.0f);
    }
}

void DrawLineToEndGoal::AdjustLine(const glm::vec3& start, const glm::vec3& end) {
    _lineDrawn = true;
    _lineStart = start;
    _lineEnd = end;
    if (tw::LineRenderer* line = _line.Get()) {
        line->SetPositionCount(2);
        line->SetPosition(0, start);
        line->SetPosition(1, end);
        line->SetWidth(Width);
    }
}

void DrawLineToEndGoal::CoreLateUpdate() {
    tw::LineRenderer* line = _line.Get();
    if (!_lineDrawn || !line) return;
    // A missing source counts as 1 and so does not shorten the line.
    const float centred = Scroller ? Scroller->AbsCentredness : 1.0f;
    const float t = CameraFocusEase ? CameraFocusEase->T : 1.0f;
    // With centredness 0.5, T 1 and the linear curve, the line reaches halfway. The clamp follows
    // the easing because LerpUnclamped would carry an overshooting curve past the end.
    const float c = tw::Mathf::Clamp01(Ease(centred * t));
    line->SetPosition(1, tw::Mathf::LerpUnclamped(_lineStart, _lineEnd, c));
}

void DrawLineToEndGoal::Reflect(tw::TypeBuilder<DrawLineToEndGoal>& type) {
    type.Base<LateLiveCoreObject>()
        .Field("Scroller", &DrawLineToEndGoal::Scroller)
        .Field("CameraFocusEase", &DrawLineToEndGoal::CameraFocusEase)
        .Field("Width", &DrawLineToEndGoal::Width)
        .Field("Ease", &DrawLineToEndGoal::Ease);
}

TW_REGISTER_COMPONENT(DrawLineToEndGoal)

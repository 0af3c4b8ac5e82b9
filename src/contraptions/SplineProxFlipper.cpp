/*
 * Turns taps and releases into launches aimed by a remembered control point. OnTap stores the
 * nearest point before testing Range, so a release still follows it when the tap itself was too
 * far away.
 */
#include "contraptions/SplineProxFlipper.h"

#include <limits>

#include "contraptions/ControlPoints.h"
#include "level/BallCore.h"
#include "platform/scene/Node.h"

void SplineProxFlipper::OnTap() {
    if (!BallInside() || !BallCore) return;
    const NearestPoint nearest = FindNearest(ControlPoints, BallCore->CurrentPos());
    _closestPoint = nearest.node;
    if (nearest.node && nearest.distance <= Range) TapRule();
}

void SplineProxFlipper::OnRelease() {
    if (_closestPoint) ReleaseRule();
}

glm::vec3 SplineProxFlipper::AimDirection() {
    const tw::Node* p = _closestPoint.Get();
    // Without a point there is no axis to normalise, so the zero vector comes back.
    return p ? glm::normalize(p->Forward()) : glm::vec3(0.0f);
}

void SplineProxFlipper::Reflect(tw::TypeBuilder<SplineProxFlipper>& type) {
    type.Base<Launch_Finger>()
        .Field("Range", &SplineProxFlipper::Range)
        .Field("ControlPoints", &SplineProxFlipper::ControlPoints);
}

TW_REGISTER_COMPONENT(SplineProxFlipper)

/*
 * Gates the base tap and release rules by the ball's distance to the control points, measured
 * afresh at each event.
 */
#include "contraptions/SplineProxLauncher.h"

#include "contraptions/ControlPoints.h"
#include "level/BallCore.h"

bool SplineProxLauncher::InRange() const {
    // No ball counts as out of range, so neither rule runs.
    if (!BallCore) return false;
    return FindNearest(ControlPoints, BallCore->CurrentPos()).distance <= Range;
}

void SplineProxLauncher::OnTap() {
    if (InRange()) TapRule();
}

void SplineProxLauncher::OnRelease() {
    if (InRange()) ReleaseRule();
}

void SplineProxLauncher::Reflect(tw::TypeBuilder<SplineProxLauncher>& type) {
    type.Base<Launch_Finger>()
        .Field("Range", &SplineProxLauncher::Range)
        .Field("ControlPoints", &SplineProxLauncher::ControlPoints);
}

TW_REGISTER_COMPONENT(SplineProxLauncher)

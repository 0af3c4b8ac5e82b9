#pragma once
#include <vector>

#include "contraptions/Launch_Finger.h"

// A finger launcher along a curve of control points: a tap with the ball in the volume picks the nearest
// point (the first of equally near ones) and fires only within Range of it, aimed along that point's
// forward axis. Releases fire along the point picked last; none before a point was picked.
class SplineProxFlipper : public Launch_Finger {
public:
    float Range = 0.0f;  // metres
    std::vector<tw::Ref<tw::Node>> ControlPoints;

    void OnTap() override;
    void OnRelease() override;
    glm::vec3 AimDirection() override;

    static void Reflect(tw::TypeBuilder<SplineProxFlipper>& type);

private:
    tw::Ref<tw::Node> _closestPoint;
};

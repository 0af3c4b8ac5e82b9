#pragma once
#include <vector>

#include "contraptions/Launch_Finger.h"

// A finger launcher that answers taps and releases only while the ball is within Range of its nearest
// control point; aimed by the base rule.
class SplineProxLauncher : public Launch_Finger {
public:
    float Range = 0.0f;  // metres
    std::vector<tw::Ref<tw::Node>> ControlPoints;

    void OnTap() override;
    void OnRelease() override;

    static void Reflect(tw::TypeBuilder<SplineProxLauncher>& type);

private:
    bool InRange() const;
};

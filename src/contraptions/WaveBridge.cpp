/*
 * Moves a row of step bodies up and down as one wave. Prepare stores the rest positions, Activate
 * turns CurveHeight into a divisor, and each fixed step advances _phase and places the bodies
 * relative to rest, so offsets don't add up.
 */
#include "contraptions/WaveBridge.h"

#include <algorithm>
#include <cmath>

#include "input/InputSource.h"
#include "input/Remapper.h"
#include "platform/os/Log.h"
#include "platform/physics/RigidBody.h"

float WaveBridge::MagicY(float x, float density, float flatness, float phase) {
    return std::sin(x * density + phase) / flatness;
}

void WaveBridge::Prepare() {
    if (Auto && ReverseOnHold) tw::Log::Error("<color=red>Can't be Auto + ReverseOnHold</color>");
    _stepCount = static_cast<int>(StepRBs.size());
    _startPositions.assign(StepRBs.size(), glm::vec3(0.0f));
    for (size_t i = 0; i < StepRBs.size(); ++i)
        if (const tw::RigidBody* step = StepRBs[i].Get()) _startPositions[i] = step->Position();
}

void WaveBridge::Activate() {
    // Height 0 gives 500 and 1 gives about 0.1; the clamp keeps the divisor above zero. The
    // amplitude is its reciprocal and so far from linear: at 0.9 the divisor is 50.09 and the
    // amplitude still only about 0.02.
    _curveFlatness = 500.0f - 499.9f * std::clamp(CurveHeight, 0.0f, 1.0f);
}

void WaveBridge::CommenceFixedUpdate() {
    // Auto wins when both flags are set: the error is logged in Prepare and ReverseOnHold has no
    // effect.
    if (Auto) {
        _phase += PhaseSpeed * DeltaTime;
    } else {
        const float output = ::InputSource::OutputOf(InputSource);
        const float s = ReverseOnHold ? Remapper::ZeroOneToNegOneOne(output, -1, 1) : output;
        _phase += PhaseSpeed * DeltaTime * s;
    }
    // If StepRBs changes length after Prepare, the smaller count keeps both lists within bounds,
    // and steps beyond the prepared count are not moved.
    const int count = std::min(_stepCount, static_cast<int>(StepRBs.size()));
    for (int i = 0; i < count; ++i) {
        tw::RigidBody* step = StepRBs[static_cast<size_t>(i)].Get();
        if (!step) continue;
        const float y = MagicY(XVal * static_cast<float>(i), CurveDensity, _curveFlatness, _phase);
        step->MovePosition(_startPositions[static_cast<size_t>(i)] + glm::vec3(0.0f, y, 0.0f));
    }
}

void WaveBridge::Reflect(tw::TypeBuilder<WaveBridge>& type) {
    type.Base<SceneObject>()
        .Field("XVal", &WaveBridge::XVal)
        .Field("CurveDensity", &WaveBridge::CurveDensity)
        .Field("CurveHeight", &WaveBridge::CurveHeight)
        .Field("PhaseSpeed", &WaveBridge::PhaseSpeed)
        .Field("Auto", &WaveBridge::Auto)
        .Field("ReverseOnHold", &WaveBridge::ReverseOnHold)
        .Field("InputSource", &WaveBridge::InputSource)
        .Field("StepRBs", &WaveBridge::StepRBs);
}

TW_REGISTER_COMPONENT(WaveBridge)

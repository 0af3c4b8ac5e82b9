/*
 * Turns a node step by step towards a goal rotation, which is the starting rotation with or
 * without a sway added. Begin must capture that start before the updates use it. When the tilt
 * stops allowing the sway, the goal falls back to the start and the node eases home at the same
 * limited speed.
 */
#include "navigation/OscillateCamera.h"

#include <algorithm>
#include <cmath>

#include "navigation/GentleTilt.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/scene/Node.h"
#include "ui/OscillateValue.h"

void OscillateCamera::Begin() {
    _initRot = GetNode()->LocalRotation();
}

void OscillateCamera::CoreUpdate() {
    // Stopping freezes the node at its present angle; it does not turn back.
    if (!_active) return;
    glm::quat goal = _initRot;
    // Only while a level is shown: a sway on the resting carousel would change every frame's picture, and
    // drawing each of them keeps a software-rendered machine busy while the player does nothing.
    if (GentleTilt && GentleTilt->Oscillatable && GentleTilt->IsTilting()) {
        const float v = (Oscillator ? Oscillator->SinValue(0.0f, 1.0f) : 0.0f) * AngleOfRotation;
        goal = _initRot * tw::EulerDegreesToQuat(AxisOfRotation * v);
    }
    tw::Node* node = GetNode();
    node->SetLocalRotation(RotateTowards(node->LocalRotation(), goal, KickInSpeed * DeltaTime));
}

void OscillateCamera::ResetPos() {
    // Sets the identity rotation, not the one captured in Begin.
    GetNode()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

glm::quat OscillateCamera::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The upper
    // limit keeps rounding from pushing acos out of its domain.
    const float dot = std::min(std::fabs(glm::dot(from, to)), 1.0f);
    // Below about 0.16 degrees apart it snaps to the goal, which also avoids dividing by a zero
    // angle.
    if (dot > 0.999999f) return to;
    const float angle = glm::degrees(2.0f * std::acos(dot));
    // With 30 degrees to go and 3 allowed, the fraction is 0.1.
    return glm::slerp(from, to, std::clamp(maxDegrees / angle, 0.0f, 1.0f));
}

void OscillateCamera::Reflect(tw::TypeBuilder<OscillateCamera>& type) {
    type.Base<LiveCoreObject>()
        .Field("Oscillator", &OscillateCamera::Oscillator)
        .Field("AxisOfRotation", &OscillateCamera::AxisOfRotation)
        .Field("AngleOfRotation", &OscillateCamera::AngleOfRotation)
        .Field("KickInSpeed", &OscillateCamera::KickInSpeed)
        .Field("GentleTilt", &OscillateCamera::GentleTilt)
        .Method("StartOscillating", &OscillateCamera::StartOscillating)
        .Method("StopOscillating", &OscillateCamera::StopOscillating)
        .Method("ResetPos", &OscillateCamera::ResetPos);
}

TW_REGISTER_COMPONENT(OscillateCamera)

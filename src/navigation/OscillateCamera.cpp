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
    if (!_active) return;
    glm::quat goal = _initRot;
    if (GentleTilt && GentleTilt->Oscillatable) {
        const float v = (Oscillator ? Oscillator->SinValue(0.0f, 1.0f) : 0.0f) * AngleOfRotation;
        goal = _initRot * tw::EulerDegreesToQuat(AxisOfRotation * v);
    }
    tw::Node* node = GetNode();
    node->SetLocalRotation(RotateTowards(node->LocalRotation(), goal, KickInSpeed * DeltaTime));
}

void OscillateCamera::ResetPos() {
    GetNode()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

glm::quat OscillateCamera::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float dot = std::min(std::fabs(glm::dot(from, to)), 1.0f);
    if (dot > 0.999999f) return to;
    const float angle = glm::degrees(2.0f * std::acos(dot));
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

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/LiveCoreObject.h"

class OscillateValue;
class GentleTilt;

// A slow sway of the node it sits on, about AxisOfRotation by up to AngleOfRotation degrees in step with
// the shared oscillator, while the gentle tilt allows it; the node never turns faster than KickInSpeed, so
// the sway fades in and out smoothly. Started and stopped from scene bindings.
class OscillateCamera : public LiveCoreObject {
public:
    tw::Ref<OscillateValue> Oscillator;          // authored
    glm::vec3 AxisOfRotation{0.0f, 1.0f, 0.0f};  // authored
    float AngleOfRotation = 0.0f;                // authored, degrees
    float KickInSpeed = 10.0f;                   // authored, degrees per second
    tw::Ref<::GentleTilt> GentleTilt;            // authored: its Oscillatable allows the sway

    void Begin() override;
    void CoreUpdate() override;

    void StartOscillating() { _active = true; }
    void StopOscillating() { _active = false; }
    void ResetPos();

    // `from` turned towards `to` by at most `maxDegrees`.
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

    static void Reflect(tw::TypeBuilder<OscillateCamera>& type);

private:
    glm::quat _initRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool _active = false;
};

/*
 * Drives BallSounds from the ground sensor: Ground and Unground start and stop the roll, and the
 * fixed update feeds it a speed value while grounded.
 */
#include "audio/CheckIfRolling.h"

#include <algorithm>

#include "audio/BallSounds.h"
#include "input/Remapper.h"
#include "level/BallObj.h"

float CheckIfRolling::RollSpeed(float s, float w) {
    if (s > MinSpeed) {
        _speedInput = Remapper::Remap(MinSpeed, MaxSpeed, 0.0f, 1.0f, s);
        // At the default MaxSpeed of 2.0 the input is 1, giving 4; just above MinSpeed the result
        // is close to 1.
        return _speedInput * 3.0f + 1.0f;
    }
    // Barely moving, perhaps spinning in place: the spin counts only once the ball creeps along.
    _step = Remapper::Remap(0.006f, 0.01f, 0.0f, 1.0f, s);
    _speedInput = Remapper::Remap(MinAngularSpeed, MaxAngularSpeed, 0.0f, 1.0f, w);
    // The clamp keeps the result within 0.5 to 1. With MinSpeed set to 0.01, a speed of 0.008 and
    // a spin of 25 give 0.5 · 0.5 = 0.25, hence 0.625.
    return std::clamp(_step * _speedInput, 0.0f, 1.0f) * 0.5f + 0.5f;
}

void CheckIfRolling::CommenceFixedUpdate() {
    SoundSensor::CommenceFixedUpdate();
    // Off the ground no new value is written, so the parameter keeps its last one.
    if (!IsGrounded()) return;
    const ::BallObj* ball = BallObj.Get();
    ::BallSounds* sounds = BallSounds.Get();
    if (!ball || !sounds) return;
    sounds->SetRollSpeed(RollSpeed(ball->Speed, ball->AngularSpeed));
}

void CheckIfRolling::Ground() {
    if (::BallSounds* sounds = BallSounds.Get()) sounds->StartRollSound();
}

void CheckIfRolling::Unground() {
    if (::BallSounds* sounds = BallSounds.Get()) sounds->StopRollSound();
}

void CheckIfRolling::Reflect(tw::TypeBuilder<CheckIfRolling>& type) {
    type.Base<SoundSensor>()
        .Field("MinAngularSpeed", &CheckIfRolling::MinAngularSpeed)
        .Field("MaxAngularSpeed", &CheckIfRolling::MaxAngularSpeed)
        .Field("MinSpeed", &CheckIfRolling::MinSpeed)
        .Field("MaxSpeed", &CheckIfRolling::MaxSpeed);
}

TW_REGISTER_COMPONENT(CheckIfRolling)

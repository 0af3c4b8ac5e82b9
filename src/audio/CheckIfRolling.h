#pragma once
#include "audio/SoundSensor.h"

// The roll: starts the ball's roll sound when the ball touches ground and stops it when it leaves, and
// every physics step on the ground sets "BallSpeed" from the ball's speed (1 to 4 between MinSpeed and
// MaxSpeed) or, barely moving, from its spin (0.5 to 1, only for speeds above 0.006).
class CheckIfRolling : public SoundSensor {
public:
    float MinAngularSpeed = 5.0f;   // rad/s
    float MaxAngularSpeed = 45.0f;  // rad/s
    float MinSpeed = 0.006f;        // m/s
    float MaxSpeed = 2.0f;          // m/s

    void CommenceFixedUpdate() override;

    // "BallSpeed" for a ball moving at `speed` (m/s) and turning at `angularSpeed` (rad/s).
    float RollSpeed(float speed, float angularSpeed);
    float SpeedInput() const { return _speedInput; }

    static void Reflect(tw::TypeBuilder<CheckIfRolling>& type);

protected:
    void Ground() override;
    void Unground() override;

private:
    float _speedInput = 0.0f;
    float _step = 0.0f;
};

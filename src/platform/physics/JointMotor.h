#pragma once

namespace tw {

// A hinge's motor read or written as a whole (HingeJoint::Motor / SetMotor), so that code can copy it,
// change one part and write it back. Degrees per second; the force is a torque limit in N·m. With
// FreeSpin the motor only accelerates the hinge towards TargetVelocity and never brakes it.
struct JointMotor {
    float TargetVelocity = 0.0f;
    float Force = 0.0f;
    bool FreeSpin = false;
};

}  // namespace tw

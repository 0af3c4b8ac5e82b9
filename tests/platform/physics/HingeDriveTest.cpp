#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"

namespace tw::test {
namespace {

class HingeDrive : public PhysicsTest {
public:
    // An arm of 50 g, 10 cm long unless asked, hinged at its left end about z, lying along +x.
    HingeJoint* Arm(bool gravity, float z = 0.0f, float length = 0.1f) {
        Node* n = scene->CreateRoot("Arm");
        n->SetPosition({length / 2, 0.5f, z});
        body = n->AddComponent<RigidBody>();
        body->Mass = 0.05f;
        body->AngularDrag = 0.0f;
        body->UseGravity = gravity;
        n->AddComponent<BoxCollider>()->Size = {length, 0.01f, 0.01f};
        auto* hinge = n->AddComponent<HingeJoint>();
        hinge->Anchor = {-length / 2, 0.0f, 0.0f};
        hinge->Axis = {0.0f, 0.0f, 1.0f};
        return hinge;
    }
    RigidBody* body = nullptr;
};

TEST_F(HingeDrive, AnglesFollowTheRightHandRuleAboutTheAxis) {
    HingeJoint* hinge = Arm(false);
    hinge->SetMotor(JointMotor{45.0f, 1.0f, false});
    hinge->UseMotor = true;
    Step(50);
    EXPECT_NEAR(hinge->Velocity(), 45.0f, 1.0f);
    EXPECT_NEAR(hinge->Angle(), 45.0f, 3.0f);
    // Counter-clockwise about +z: the free end has risen.
    EXPECT_GT(body->GetNode()->Position().y, 0.52f);
}

TEST_F(HingeDrive, SpringHoldsAHeavyArmAtItsStaticDeflection) {
    HingeJoint* hinge = Arm(true, 0.0f, 0.2f);  // 20 cm: inertia 6.7e-4 kg·m² about the pivot
    hinge->UseSpring = true;
    hinge->Spring = 0.3f;  // N·m per radian
    hinge->Damper = 0.02f;
    hinge->SpringTargetPosition = 20.0f;
    Step(250);
    // At rest the spring balances gravity's torque m·g·r·cos(angle): k·(target − angle) = 0.049·cos(angle).
    float angle = glm::radians(20.0f);
    for (int i = 0; i < 50; ++i)
        angle = glm::radians(20.0f) - 0.05f * 9.81f * 0.1f * std::cos(angle) / 0.3f;
    EXPECT_NEAR(hinge->Angle(), glm::degrees(angle), 0.3f);
    EXPECT_NEAR(hinge->Velocity(), 0.0f, 0.5f);
}

TEST_F(HingeDrive, StiffSpringOnALightFlipperSettlesInsteadOfBlowingUp) {
    HingeJoint* hinge = Arm(false);
    body->Mass =
        0.005f;  // inertia about the pivot ~1.7e-5 kg·m²: a step of 20 ms follows at most ~0.04 N·m/rad
    hinge->UseSpring = true;
    hinge->Spring = 2.0f;
    hinge->Damper = 0.05f;
    hinge->SpringTargetPosition = -30.0f;
    Step(100);
    EXPECT_NEAR(hinge->Angle(), -30.0f, 1.0f);
    EXPECT_NEAR(hinge->Velocity(), 0.0f, 1.0f);
}

TEST_F(HingeDrive, MotorOverridesTheSpringAndTheSpringReturnsThePartWhenTheMotorStops) {
    HingeJoint* hinge = Arm(false);
    hinge->UseSpring = true;
    hinge->Spring = 0.2f;
    hinge->Damper = 0.005f;
    hinge->SetMotor(JointMotor{360.0f, 5.0f, false});
    hinge->SetLimits(true, 0.0f, 50.0f);  // at rest against the lower limit, as a flipper sits
    hinge->UseMotor = true;
    Step(25);
    EXPECT_NEAR(hinge->Angle(), 50.0f, 2.0f) << "the motor pins the arm against its upper limit";
    hinge->UseMotor = false;
    Step(150);
    EXPECT_NEAR(hinge->Angle(), 0.0f, 1.0f);
}

TEST_F(HingeDrive, MotorRunsAtFullSpeedRightUpToItsStop) {
    HingeJoint* hinge = Arm(false);
    hinge->SetLimits(true, 0.0f, 60.0f);
    hinge->SetMotor(JointMotor{600.0f, 1.0f, false});  // 12 degrees a step
    hinge->UseMotor = true;
    Step(3);
    EXPECT_NEAR(hinge->Velocity(), 600.0f, 10.0f) << "not eased while the stop is still far";
    Step(5);
    EXPECT_NEAR(hinge->Angle(), 60.0f, 1.0f);
    EXPECT_NEAR(hinge->Velocity(), 0.0f, 5.0f) << "and it lands on the stop";
}

TEST_F(HingeDrive, FreeSpinMotorNeverBrakes) {
    struct Case {
        bool freeSpin;
        float expectedVelocity;
    };
    const Case cases[] = {{true, 180.0f}, {false, 90.0f}};
    HingeJoint* hinges[2];
    for (int i = 0; i < 2; ++i) {
        hinges[i] = Arm(false, 0.5f * static_cast<float>(i));  // apart: they never touch
        hinges[i]->SetMotor(JointMotor{90.0f, 1.0f, cases[i].freeSpin});
        EXPECT_EQ(hinges[i]->Motor().FreeSpin, cases[i].freeSpin);
    }
    Step();
    for (HingeJoint* h : hinges) {
        // Turning about the pivot: the centre, 5 cm out, moves with it.
        auto* rb = h->GetComponent<RigidBody>();
        rb->SetAngularVelocity({0.0f, 0.0f, glm::radians(180.0f)});
        rb->SetVelocity({0.0f, 0.05f * glm::radians(180.0f), 0.0f});
        h->UseMotor = true;
    }
    Step(20);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(hinges[i]->Velocity(), cases[i].expectedVelocity, 5.0f)
            << "free spin " << cases[i].freeSpin;
}

TEST_F(HingeDrive, AnglesCountFromTheAuthoredPoseHoweverThePartIsTurned) {
    struct Case {
        const char* what;
        glm::vec3 euler;  // the arm's authored turn, degrees
        bool onBase;      // hinged to an unturned kinematic base instead of the world
    };
    const Case cases[] = {{"tilted about its axis", {0, 0, -20}, false},
                          {"mirrored", {0, 180, 0}, false},
                          {"tilted on a base", {0, 0, 35}, true}};
    HingeJoint* hinges[3];
    glm::quat authored[3];
    for (int i = 0; i < 3; ++i) {
        hinges[i] = Arm(true, 0.5f * static_cast<float>(i));
        authored[i] = glm::quat(glm::radians(cases[i].euler));
        hinges[i]->GetNode()->SetRotation(authored[i]);
        hinges[i]->SetLimits(true, 0.0f, 50.0f);
        if (cases[i].onBase) {
            Node* base = scene->CreateRoot("Base");
            base->SetPosition({0.0f, 0.4f, 0.5f * static_cast<float>(i)});
            auto* rb = base->AddComponent<RigidBody>();
            rb->IsKinematic = true;
            hinges[i]->ConnectedBody = rb;
        }
    }
    Step(30);
    for (int i = 0; i < 3; ++i) {
        // Gravity holds each arm on its lower stop, which is where it was authored.
        EXPECT_NEAR(hinges[i]->Angle(), 0.0f, 1.5f) << cases[i].what;
        const glm::quat now = hinges[i]->GetNode()->Rotation();
        EXPECT_LT(glm::degrees(glm::angle(glm::inverse(authored[i]) * now)), 2.0f) << cases[i].what;
        hinges[i]->SetMotor(JointMotor{360.0f, 1.0f, false});
        hinges[i]->UseMotor = true;
    }
    Step(25);
    for (HingeJoint* h : hinges)
        EXPECT_NEAR(h->Angle(), 50.0f, 2.0f) << "up to the upper stop";
}

}  // namespace
}  // namespace tw::test

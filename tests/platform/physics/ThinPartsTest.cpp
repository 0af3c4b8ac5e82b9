#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace tw::test {
namespace {

using ThinParts = PhysicsTest;

// Machine parts are plates and bars about as thick as the ball or thinner.
TEST_F(ThinParts, BallRestsOnPlatesThinnerThanItselfWhetherPlacedOrDropped) {
    struct Case {
        float thickness, drop;
        bool dynamicPlate;
    };
    const Case cases[] = {{0.01f, 0.0f, false},
                          {0.01f, 0.05f, false},
                          {0.004f, 0.05f, false},
                          {0.03f, 0.0f, false},
                          {0.01f, 0.05f, true}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const float z = 0.3f * static_cast<float>(i);  // side by side, apart
        Box({0.0f, -0.05f, z}, {0.3f, 0.1f, 0.2f}, "Floor");
        // A loose plate lies on the floor; a fixed one hangs in the air.
        const float y = c.dynamicPlate ? c.thickness / 2 : 0.1f;
        BoxCollider* plate = Box({0.0f, y, z}, {0.1f, c.thickness, 0.05f}, "Plate");
        if (c.dynamicPlate) plate->GetNode()->AddComponent<RigidBody>()->Mass = 0.05f;
        RigidBody* ball = Ball({0.01f, y + c.thickness / 2 + kBallRadius + c.drop, z});
        Step(100);
        const Node* p = plate->GetNode();
        EXPECT_NEAR(ball->GetNode()->Position().y - p->Position().y, c.thickness / 2 + kBallRadius, 0.0005f)
            << "case " << i;
    }
}

}  // namespace
}  // namespace tw::test

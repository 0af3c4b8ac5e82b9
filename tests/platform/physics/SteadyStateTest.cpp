#ifdef TW_COUNT_ALLOCATIONS
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/scene/Node.h"
#include "support/alloc/AllocationCounter.h"

namespace tw::test {
namespace {

using SteadyState = PhysicsTest;

// A ball shuttling through a trigger and bouncing off walls, a kinematic slider and a static floor:
// once the pair caches and pools have their working size, steps and their callbacks allocate nothing.
TEST_F(SteadyState, StepsWithContactsAndTriggerEventsAllocateNothing) {
    Box({0.0f, -0.05f, 0.0f}, {1.0f, 0.1f, 0.2f}, "Floor");
    Box({-0.3f, 0.1f, 0.0f}, {0.02f, 0.3f, 0.2f}, "Left");
    Box({0.3f, 0.1f, 0.0f}, {0.02f, 0.3f, 0.2f}, "Right");
    BoxCollider* zone = Box({0.0f, 0.01f, 0.0f}, {0.05f, 0.05f, 0.2f}, "Zone");
    zone->IsTrigger = true;
    int events = 0;
    zone->TriggerEntered.Subscribe(this, [&](Collider&) { ++events; });
    zone->TriggerExited.Subscribe(this, [&](Collider&) { ++events; });
    Node* sliderNode = scene->CreateRoot("Slider");
    auto* slider = sliderNode->AddComponent<RigidBody>();
    slider->IsKinematic = true;
    sliderNode->AddComponent<BoxCollider>()->Size = {0.02f, 0.02f, 0.2f};
    RigidBody* ball = Ball({-0.2f, kBallRadius, 0.0f});
    ball->SleepThreshold = 0.0f;
    ball->CollisionMode = CollisionDetection::ContinuousDynamic;
    Step();
    auto script = [&](int i) {
        slider->MovePosition({0.2f * std::sin(0.05f * static_cast<float>(i)), 0.2f, 0.0f});
        if (i % 50 == 0) ball->SetVelocity({ball->GetNode()->Position().x < 0.0f ? 1.0f : -1.0f, 0.3f, 0.0f});
        Step();
    };
    for (int i = 0; i < 300; ++i)
        script(i);
    const int eventsBefore = events;
    AllocationScope allocations;
    for (int i = 300; i < 600; ++i)
        script(i);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_GT(events, eventsBefore) << "the ball kept crossing the trigger";
}

}  // namespace
}  // namespace tw::test
#endif

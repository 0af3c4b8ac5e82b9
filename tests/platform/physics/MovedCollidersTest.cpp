#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "platform/scene/Node.h"

namespace tw::test {
namespace {

using MovedColliders = PhysicsTest;

// How many times Bullet has been given a pose for this collider's own object.
int PosesSent(PhysicsWorld& physics, const Collider& c) {
    const btCollisionObjectArray& objects = physics.Bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getUserPointer() == &c) return objects[i]->getUpdateRevisionInternal();
    ADD_FAILURE() << c.GetNode()->Name << " has no object of its own in Bullet";
    return -1;
}

// What a ray along +z from `from` hits first, by node name ("" for nothing).
std::string HitAlongZ(PhysicsWorld& physics, const glm::vec3& from, LayerMask mask = kAllLayers) {
    RaycastHit hit;
    return physics.Raycast(from, {0, 0, 1}, 10.0f, hit, mask) ? hit.Hit->GetNode()->Name : std::string();
}

TEST_F(MovedColliders, StaticCollidersFollowTheirNodeOrAnAncestorAndUntouchedOnesAreNotResent) {
    Node* arm = scene->CreateRoot("Arm");
    Node* plate = arm->CreateChild("Plate");
    plate->SetLocalPosition({0, 0, 1});
    auto* onArm = plate->AddComponent<BoxCollider>();
    onArm->Size = glm::vec3(0.1f);
    onArm->IsTrigger = true;  // a trigger on a moving part keeps an object of its own too
    BoxCollider* animated = Box({0, 1, 2}, glm::vec3(0.1f), "Animated");
    BoxCollider* still = Box({0, 0, 3}, glm::vec3(0.1f), "Still");
    Step();
    const int armPoses = PosesSent(*physics, *onArm), animatedPoses = PosesSent(*physics, *animated);
    const int stillPoses = PosesSent(*physics, *still);

    arm->SetPosition({1, 0, 0});                       // the parent moves
    animated->GetNode()->SetLocalPosition({2, 1, 2});  // as an animation sets it
    Step();
    EXPECT_EQ(HitAlongZ(*physics, {1, 0, 0}), "Plate");
    EXPECT_EQ(HitAlongZ(*physics, {0, 0, 0}), "Still") << "nothing left at the plate's old place";
    EXPECT_EQ(HitAlongZ(*physics, {2, 1, 0}), "Animated");
    EXPECT_EQ(PosesSent(*physics, *onArm), armPoses + 1);
    EXPECT_EQ(PosesSent(*physics, *animated), animatedPoses + 1);
    EXPECT_EQ(PosesSent(*physics, *still), stillPoses) << "an untouched collider is not sent again";

    // A layer change reaches Bullet without a move.
    still->GetNode()->SetLayer(4);
    Step(3);
    EXPECT_EQ(HitAlongZ(*physics, {0, 0, 0}, ~(1u << 4)), "");
    EXPECT_EQ(HitAlongZ(*physics, {0, 0, 0}), "Still");
    EXPECT_EQ(PosesSent(*physics, *onArm), armPoses + 1) << "nothing moved since";
    EXPECT_EQ(PosesSent(*physics, *still), stillPoses);
}

TEST_F(MovedColliders, AColliderSwitchedOffAfterItsNodeMovedIsNotSynced) {
    BoxCollider* box = Box({0, 0, 1}, glm::vec3(0.1f), "Box");
    Step();
    box->GetNode()->SetPosition({1, 0, 1});
    box->SetColliderEnabled(false);
    Step();
    EXPECT_EQ(HitAlongZ(*physics, {1, 0, 0}), "");
    box->GetNode()->SetPosition({2, 0, 1});
    box->SetColliderEnabled(true);
    Step();
    EXPECT_EQ(HitAlongZ(*physics, {2, 0, 0}), "Box");
    EXPECT_EQ(HitAlongZ(*physics, {1, 0, 0}), "");
    box->GetNode()->SetPosition({3, 0, 1});
    box->GetNode()->SetActive(false);  // the node goes away with a move still noted
    Step();
    box->GetNode()->SetActive(true);
    Step();
    EXPECT_EQ(HitAlongZ(*physics, {3, 0, 0}), "Box");
}

}  // namespace
}  // namespace tw::test

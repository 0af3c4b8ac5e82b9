/*
 * Tests how presses reach two kinds of finger: one that answers anywhere on the screen and one
 * that answers only over its own collider. Each test makes a press or release through the static
 * input, runs a frame, and then checks the flags and the recorded events. The two kinds differ in
 * order: the first raises its event before its flags change, the second after. A pointer target
 * with a higher priority can take a press before a finger sees it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/ButtonInputChecker.h"
#include "input/MouseInputChecker.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/os/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace {

class Fingers : public ::testing::Test {
protected:
    Fingers() {
        tw::Input::Reset();
        // On a screen of 1000 by 1000 the point {500, 500} is the exact centre, which the collider
        // test relies on.
        tw::Screen::Set(1000, 1000, 400.0f);
        world.AddSystem(&input);
        world.Time().SetFixedFrameTime(0.02f);
        scene = &world.CreateScene("fingers");
    }
    ~Fingers() override {
        // Input and screen are static and are put back for later tests. The physics world goes
        // first, while the world it was built on still exists.
        physics.reset();
        tw::Input::Reset();
        tw::Screen::Set(1080, 1920, 400.0f);
    }
    // Records the flags each handler sees.
    void Watch(InputChecker& f) {
        f.TapEvent.Subscribe(this, [this, &f] { seen.push_back(f.Held ? "tap held" : "tap not held"); });
        f.ReleaseEvent.Subscribe(
            this, [this, &f] { seen.push_back(f.None ? "release none" : "release not none"); });
    }

    tw::World world;
    tw::InputSystem input;
    std::unique_ptr<tw::PhysicsWorld> physics = std::make_unique<tw::PhysicsWorld>(world);
    tw::Scene* scene = nullptr;
    std::vector<std::string> seen;
};

TEST_F(Fingers, WholeScreenFingerRaisesBeforeItsFlagsChangeAndStartsInNeitherState) {
    auto* finger = scene->CreateRoot("Finger")->AddComponent<ButtonInputChecker>();
    Watch(*finger);
    EXPECT_FALSE(finger->Held);
    // None is not simply the opposite of Held: before the first input, both are false.
    EXPECT_FALSE(finger->None);
    tw::Input::Press(tw::PointerSource::Touch, {500, 500});
    world.Frame(0.0);
    EXPECT_TRUE(finger->Held);
    EXPECT_FALSE(finger->None);
    tw::Input::Release(tw::PointerSource::Touch, {500, 500});
    // The touch ends and the key begins before a single frame runs. Both must be handled in that
    // order, so the finger is held again after the frame, with a release and a second tap in the
    // list.
    tw::Input::Press(tw::PointerSource::Key);  // Space presses it too
    world.Frame(0.0);
    EXPECT_TRUE(finger->Held);
    tw::Input::Release(tw::PointerSource::Key);
    world.Frame(0.0);
    EXPECT_TRUE(finger->None);
    EXPECT_EQ(seen, (std::vector<std::string>{"tap not held", "release not none", "tap not held",
                                              "release not none"}));
}

TEST_F(Fingers, ColliderFingerAnswersOnlyPressesOverItsOwnColliderWithFlagsSetFirst) {
    tw::Node* camNode = scene->CreateRoot("Camera");
    // One unit in front of the pad, which stays at the origin. The centre of the screen therefore
    // falls on the 0.2 wide box, while pixel 950 passes beside it.
    camNode->SetPosition({0, 0, -1});
    camNode->AddComponent<tw::Camera>();
    tw::Node* pad = scene->CreateRoot("Pad");
    pad->AddComponent<tw::BoxCollider>()->Size = {0.2f, 0.2f, 0.01f};
    auto* finger = pad->AddComponent<MouseInputChecker>();
    Watch(*finger);
    tw::Input::Press(tw::PointerSource::Mouse, {950, 950});  // a corner: misses the pad
    tw::Input::Release(tw::PointerSource::Mouse, {950, 950});
    world.Frame(0.0);
    EXPECT_TRUE(seen.empty());
    tw::Input::Press(tw::PointerSource::Mouse, {500, 500});  // the middle: on the pad
    world.Frame(0.0);
    // Let go far from the pad: a press that began on the collider still gets its release, wherever
    // the pointer has moved.
    tw::Input::Release(tw::PointerSource::Mouse, {950, 950});
    world.Frame(0.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"tap held", "release none"}));
}

TEST_F(Fingers, ControlAboveTheFingerKeepsItsPressFromTheFinger) {
    struct Control : tw::PointerTarget {
        int PointerPriority() const override { return tw::kPointerPriorityUi; }
        // Covers the strip with y below 100, so the press at {500, 50} lands on the control, while
        // the finger alone would have answered it anywhere.
        bool ContainsScreenPoint(const glm::vec2& p) const override { return p.y < 100.0f; }
        void OnPointerDown(const tw::PointerEventData&) override { ++presses; }
        void OnPointerUp(const tw::PointerEventData&) override {}
        int presses = 0;
    } control;
    tw::Input::AddPointerTarget(&control);
    auto* finger = scene->CreateRoot("Finger")->AddComponent<ButtonInputChecker>();
    Watch(*finger);
    tw::Input::Press(tw::PointerSource::Touch, {500, 50});
    tw::Input::Release(tw::PointerSource::Touch, {500, 50});
    world.Frame(0.0);
    // The control is a local variable and the list of targets is static, so it has to be taken out
    // before it goes out of scope.
    tw::Input::RemovePointerTarget(&control);
    EXPECT_EQ(control.presses, 1);
    EXPECT_TRUE(seen.empty());
}

}  // namespace

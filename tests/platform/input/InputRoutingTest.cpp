/*
 * Checks how queued input turns into key states and pointer calls once a frame runs. Two targets
 * compete: ui covers the left half at the higher priority, and finger lies behind it over the
 * whole screen. Both write to one log, so the tests can compare who heard a press or release, and
 * in what order. Input is static state, which the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/World.h"

namespace tw::test {
namespace {

// A target over the left half of a 1000 x 1000 screen, or everywhere, that records what it hears.
struct Probe : PointerTarget {
    Probe(std::string n, int p, bool leftHalfOnly, bool whole)
        : name(std::move(n)), priority(p), left(leftHalfOnly), wholeScreen(whole) {}
    int PointerPriority() const override { return priority; }
    // The right edge is exclusive: x = 499 is inside the left half, x = 500 is not.
    bool ContainsScreenPoint(const glm::vec2& px) const override { return !left || px.x < 500.0f; }
    bool TakesWholeScreenPresses() const override { return wholeScreen; }
    void OnPointerDown(const PointerEventData& d) override {
        // The source is logged as its enum number; in the tests below the mouse shows as 0, touch
        // as 1 and the key as 2.
        log->push_back(name + " down " + std::to_string(static_cast<int>(d.source)));
    }
    void OnPointerUp(const PointerEventData&) override { log->push_back(name + " up"); }
    std::string name;
    int priority;
    bool left, wholeScreen;
    std::vector<std::string>* log = nullptr;
};

class InputRouting : public ::testing::Test {
protected:
    InputRouting() {
        Input::Reset();
        world.AddSystem(&system);
        world.Time().SetFixedFrameTime(0.02f);
        finger.log = ui.log = &log;
        Input::AddPointerTarget(&finger);
        Input::AddPointerTarget(&ui);
    }
    ~InputRouting() override {
        // Input holds pointers to these members, so they must be taken out before the fixture
        // destroys them.
        Input::RemovePointerTarget(&finger);
        Input::RemovePointerTarget(&ui);
        Input::Reset();
    }
    void Frame() { world.Frame(0.0); }

    World world;
    InputSystem system;
    Probe finger{"finger", kPointerPriorityBackground, false, true};
    Probe ui{"ui", kPointerPriorityUi, true, false};
    std::vector<std::string> log;
};

TEST_F(InputRouting, PressGoesToTheTopTargetUnderThePointerAndItsReleaseFollowsIt) {
    Input::Press(PointerSource::Mouse, {100, 100});
    EXPECT_TRUE(log.empty()) << "queued events wait for the frame";
    Frame();
    Input::Release(PointerSource::Mouse, {900, 100});  // released outside the control: still its release
    Input::Press(PointerSource::Touch, {900, 100});
    Input::Release(PointerSource::Touch, {900, 100});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"ui down 0", "ui up", "finger down 1", "finger up"}));
}

TEST_F(InputRouting, SpaceAndSouthPressTheWholeScreenAndOverlappingHoldsCountOnce) {
    // Has no position, so it goes to finger, which takes whole-screen presses, although ui has the
    // higher priority.
    Input::Press(PointerSource::Key);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::PointerHeld());
    Input::Press(PointerSource::Mouse, {900, 900});
    Input::Press(PointerSource::Gamepad);
    // Mouse and gamepad took hold in this same frame, so letting go of the key does not end the
    // press. The target hears one down at the start and one up when the last of the three is
    // released.
    Input::Release(PointerSource::Key);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "down only in the frame it went down";
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::GetButtonDown(GamepadButton::South));
    Input::Release(PointerSource::Mouse, {900, 900});
    Input::Release(PointerSource::Gamepad);
    Frame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(log, (std::vector<std::string>{"finger down 2", "finger up"}));
}

TEST_F(InputRouting, RepeatedDownsAndStrayUpsChangeNothing) {
    InputEvent down{InputEvent::Kind::KeyDown, PointerSource::Key, {}, Key::L, GamepadButton::South};
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    // Queued ahead of the downs, so the key is still up when it is handled and no key-up is
    // reported.
    Input::Enqueue(up);  // never went down
    Input::Enqueue(down);
    Input::Enqueue(down);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::L));
    EXPECT_FALSE(Input::GetKeyUp(Key::L));
    // No touch press came before it, so neither target hears a release.
    Input::Release(PointerSource::Touch, {1, 1});
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::L));
    EXPECT_FALSE(Input::GetKeyDown(Key::L));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputRouting, TargetRemovedWhileHeldHearsNoRelease) {
    Input::Press(PointerSource::Mouse, {100, 100});
    Frame();
    // The release that follows has nobody to go to, but it must still end the hold, or the pointer
    // would seem pressed from then on.
    Input::RemovePointerTarget(&ui);
    Input::Release(PointerSource::Mouse, {100, 100});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"ui down 0"}));
    EXPECT_FALSE(Input::PointerHeld());
}

}  // namespace
}  // namespace tw::test

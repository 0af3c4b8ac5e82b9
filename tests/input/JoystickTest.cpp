/*
 * Plays touch events through the input system and checks the deflection the joystick reports for
 * them. Each test sets its options, starts the stick, then runs frames that carry one event each:
 * the event is queued, the world's frame passes it to the finger, and the stick is updated by
 * hand. Input and screen are global, so the fixture resets the first before and after each test
 * and sets the second before the stick starts.
 */
#include <gtest/gtest.h>

#include "input/ButtonInputChecker.h"
#include "input/MoveableSquareJoystick.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/os/Screen.h"
#include "platform/scene/World.h"

namespace {

// The joystick as the core loop drives it, fed by the whole-screen finger.
class Joystick : public ::testing::Test {
protected:
    Joystick() {
        tw::Input::Reset();
        // The touch positions in the tests depend on this size, which gives the square a side of
        // 540 and a reach of 270 from its centre.
        tw::Screen::Set(1080, 1920, 400.0f);
        world.AddSystem(&input);
        world.Time().SetFixedFrameTime(0.02f);
        tw::Node* n = world.CreateScene("core").CreateRoot("Joystick");
        finger = n->AddComponent<ButtonInputChecker>();
        stick = n->AddComponent<MoveableSquareJoystick>();
        stick->Finger = finger;
    }
    ~Joystick() override { tw::Input::Reset(); }
    void Start() {
        stick->Activate();
        stick->Begin();
    }
    void Frame(tw::InputEvent::Kind kind, glm::vec2 at) {
        tw::Input::Enqueue({kind, tw::PointerSource::Touch, at});
        // The world's frame has to come before the stick's update; otherwise the stick would read
        // the finger as it was one event earlier.
        world.Frame(0.0);
        stick->DeltaTime = 0.02f;
        stick->CoreUpdate();
    }
    tw::World world;
    tw::InputSystem input;
    ButtonInputChecker* finger = nullptr;
    MoveableSquareJoystick* stick = nullptr;
};

TEST_F(Joystick, CentreAnchorFollowsTheDragAndDragsTheSquarePastItsEdge) {
    Start();
    EXPECT_FLOAT_EQ(stick->SquareSize(), 540.0f);
    Frame(tw::InputEvent::Kind::PointerDown, {500, 800});
    // With a centre anchor full deflection is half a side, so 135 / 270 = 0.5. The later drag of
    // 400 exceeds the reach by 130 and pulls the centre from 500 to 630.
    Frame(tw::InputEvent::Kind::PointerMove, {635, 800});
    EXPECT_NEAR(stick->Output.x, 0.5f, 1e-5f);
    EXPECT_NEAR(stick->Output.y, 0.0f, 1e-5f);
    Frame(tw::InputEvent::Kind::PointerMove, {900, 800});  // 400 right: the square moves 130
    EXPECT_NEAR(stick->Output.x, 1.0f, 1e-5f);
    Frame(tw::InputEvent::Kind::PointerMove, {630, 800});  // centre now at 630
    EXPECT_NEAR(stick->Output.x, 0.0f, 1e-5f);
}

TEST_F(Joystick, CornerAnchorMapsTheTouchToZeroAndAFullSideToOne) {
    stick->Anchor = MoveableSquareJoystick::AnchorDirection::TopLeft;
    Start();
    Frame(tw::InputEvent::Kind::PointerDown, {300, 1000});
    EXPECT_NEAR(glm::length(stick->Output), 0.0f, 1e-5f);
    // Screen y grows upwards while the stick's y grows downwards from this anchor, so moving down
    // by 540 gives +1. A corner anchor uses the full side as its range, not half.
    Frame(tw::InputEvent::Kind::PointerMove, {300 + 540, 1000 - 540});  // right and down by a side
    EXPECT_NEAR(stick->Output.x, 1.0f, 1e-5f);
    EXPECT_NEAR(stick->Output.y, 1.0f, 1e-5f);
}

TEST_F(Joystick, SpringBackReturnsOverTheRevertDurationOrStaysWithoutOne) {
    stick->SpringBack = true;
    stick->RevertDuration = 0.48f;
    Start();
    Frame(tw::InputEvent::Kind::PointerDown, {500, 800});
    Frame(tw::InputEvent::Kind::PointerMove, {770, 800});
    Frame(tw::InputEvent::Kind::PointerUp, {770, 800});  // first lifted frame: 0.02 s back
    // The release frame plus these 11 make 12 x 0.02 = 0.24 s, half of 0.48, so the output falls
    // from 1 to 0.5. The events only keep frames coming; the finger stays lifted.
    for (int i = 0; i < 11; ++i)
        Frame(tw::InputEvent::Kind::PointerMove, {770, 800});
    EXPECT_NEAR(stick->Output.x, 0.5f, 1e-4f) << "half-way back after 12 frames of 0.02 s";
    // With no duration the output keeps its last value, even though SpringBack is still on.
    stick->RevertDuration = 0.0f;
    Frame(tw::InputEvent::Kind::PointerDown, {500, 800});
    Frame(tw::InputEvent::Kind::PointerMove, {770, 800});
    Frame(tw::InputEvent::Kind::PointerUp, {770, 800});
    Frame(tw::InputEvent::Kind::PointerMove, {770, 800});
    EXPECT_NEAR(stick->Output.x, 1.0f, 1e-5f);
}

}  // namespace

/*
 * Plays level 12 alone and checks which inputs count as the finger and what the L key does to the
 * ball. Events are queued one at a time, each followed by a frame, and the finger's Held flag is
 * read after it. The steps share one running game, so each press is released before the next, and
 * the coin must bring the ball down before the kick is measured.
 */
#include <gtest/gtest.h>

#include "input/MouseInputChecker.h"
#include "level/BallCore.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/scene/World.h"
#include "support/GameRig.h"

namespace {

tw::InputEvent Click(tw::InputEvent::Kind kind, glm::vec2 at) {
    tw::InputEvent e;
    e.kind = kind;
    e.source = tw::PointerSource::Mouse;
    e.position = at;
    return e;
}

tw::InputEvent KeyEvent(tw::InputEvent::Kind kind, tw::Key key) {
    tw::InputEvent e;
    e.kind = kind;
    e.key = key;
    return e;
}

// Level 12 opened alone: its finger is the machine's glass, so a click on the machine presses it and a
// click beside the machine does not; Space still does, and L (the author's kick) throws the ball up.
TEST(SoloFinale, TheFingerIsTheMachinesGlassAndLKicksTheBall) {
    tw::LogCapture log;
    tw::test::GameRig rig(tw::test::GameRig::Solo("scenes/level12.json"), 0.02f);
    tw::Screen::Set(450, 800, 167.0f);
    ASSERT_TRUE(rig.Ok());
    rig.Frames(30);
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0u);
    auto* finger = rig.World().FindObjectOfType<MouseInputChecker>();
    ASSERT_NE(finger, nullptr);
    // Queues one event and runs one frame, so its effect can be checked as soon as this returns.
    auto send = [&](tw::InputEvent e) {
        tw::Input::Enqueue(e);
        rig.Frames(1);
    };

    send(Click(tw::InputEvent::Kind::PointerDown, {225, 400}));
    EXPECT_TRUE(finger->Held) << "a click on the machine";
    send(Click(tw::InputEvent::Kind::PointerUp, {225, 400}));
    EXPECT_FALSE(finger->Held);

    // Same height as the click above, but 4 from the left edge of a screen 450 wide, so only the
    // sideways position differs.
    send(Click(tw::InputEvent::Kind::PointerDown, {4, 400}));
    EXPECT_FALSE(finger->Held) << "a click beside the machine";
    send(Click(tw::InputEvent::Kind::PointerUp, {4, 400}));

    send(KeyEvent(tw::InputEvent::Kind::KeyDown, tw::Key::Space));
    EXPECT_TRUE(finger->Held) << "Space";
    send(KeyEvent(tw::InputEvent::Kind::KeyUp, tw::Key::Space));
    EXPECT_FALSE(finger->Held);

    send(KeyEvent(tw::InputEvent::Kind::KeyDown,
                  tw::Key::Return));  // the coin: the ball rolls to the toss cup
    send(KeyEvent(tw::InputEvent::Kind::KeyUp, tw::Key::Return));
    // 200 frames of 0.02 seconds give the ball four seconds to roll down and settle.
    rig.Frames(200);
    BallCore* ball = rig.World().FindObjectOfType<BallCore>();
    ASSERT_NE(ball, nullptr);
    const float resting = ball->CurrentPos().y;
    ASSERT_LT(resting, 0.4f) << "the ball is still at the dispenser";
    send(KeyEvent(tw::InputEvent::Kind::KeyDown, tw::Key::L));
    send(KeyEvent(tw::InputEvent::Kind::KeyUp, tw::Key::L));
    // Starting from the resting height means the peak cannot come out lower than it, so a ball
    // that never rises fails the final check.
    float highest = resting;
    for (int i = 0; i < 15; ++i) {
        rig.Frames(1);
        highest = std::max(highest, ball->CurrentPos().y);
    }
    EXPECT_GT(highest, resting + 0.01f) << "L kicks the ball up";
}

}  // namespace

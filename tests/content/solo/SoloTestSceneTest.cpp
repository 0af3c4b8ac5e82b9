#include <gtest/gtest.h>

#include <optional>

#include "input/ButtonInputChecker.h"
#include "level/BallCore.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/scene/World.h"
#include "support/GameRig.h"

namespace {

// content/scenes/solo-test.json played as `trundleworks --solo` plays it, headless: the level starts
// itself, and the whole-screen finger (Space, a click, a touch, even on the HUD banner, which takes no
// touches) fires the launcher under the ball.
struct SoloRun {
    tw::test::GameRig rig;
    tw::World* world = nullptr;
    tw::Scene* scene = nullptr;

    SoloRun() : rig(tw::test::GameRig::Solo("scenes/solo-test.json"), 0.02f) {
        tw::Screen::Set(450, 800, 167.0f);
        EXPECT_TRUE(rig.Ok()) << "scenes/solo-test.json does not open";
        if (!rig.Ok()) return;
        world = &rig.World();
        scene = world->Scenes().front().get();
    }
    void Frames(int n) { rig.Frames(n); }
    float BallHeight() { return world->FindObjectOfType<BallCore>()->CurrentPos().y; }
    void Send(tw::InputEvent e) {
        tw::Input::Enqueue(e);
        Frames(1);
    }
};

TEST(SoloTestScene, LoadsCleanlyAndTheFingerLaunchesTheBall) {
    tw::LogCapture log;
    SoloRun run;
    ASSERT_NE(run.scene, nullptr);
    run.Frames(25);  // the level activates itself and the ball settles in the cup
    EXPECT_EQ(log.CountLevel(tw::LogLevel::Error), 0u);
    auto* finger = run.world->FindObjectOfType<ButtonInputChecker>();
    ASSERT_NE(finger, nullptr);
    ASSERT_NEAR(run.BallHeight(), 0.0075f, 0.003f);

    struct Press {
        const char* how;
        tw::InputEvent down, up;
    };
    auto key = [](tw::InputEvent::Kind k) {
        tw::InputEvent e;
        e.kind = k;
        e.key = tw::Key::Space;
        return e;
    };
    auto pointer = [](tw::InputEvent::Kind k, tw::PointerSource s, glm::vec2 at) {
        tw::InputEvent e;
        e.kind = k;
        e.source = s;
        e.position = at;
        return e;
    };
    const Press presses[] = {
        {"Space", key(tw::InputEvent::Kind::KeyDown), key(tw::InputEvent::Kind::KeyUp)},
        {"a click", pointer(tw::InputEvent::Kind::PointerDown, tw::PointerSource::Mouse, {225, 300}),
         pointer(tw::InputEvent::Kind::PointerUp, tw::PointerSource::Mouse, {225, 300})},
        {"a touch on the HUD banner",
         pointer(tw::InputEvent::Kind::PointerDown, tw::PointerSource::Touch, {225, 760}),
         pointer(tw::InputEvent::Kind::PointerUp, tw::PointerSource::Touch, {225, 760})},
    };
    for (const Press& p : presses) {
        run.Send(p.down);
        EXPECT_TRUE(finger->Held) << p.how;
        float highest = 0.0f;
        for (int i = 0; i < 20; ++i) {
            run.Frames(1);
            highest = std::max(highest, run.BallHeight());
        }
        EXPECT_GT(highest, 0.1f) << p.how;  // up through the hoop
        run.Send(p.up);
        EXPECT_FALSE(finger->Held) << p.how;
        run.Frames(60);  // falls back into the cup
        EXPECT_NEAR(run.BallHeight(), 0.0075f, 0.005f) << p.how;
    }
}

}  // namespace

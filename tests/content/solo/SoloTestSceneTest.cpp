#include <gtest/gtest.h>

#include <optional>

#include "input/ButtonInputChecker.h"
#include "level/BallCore.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneLoading.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Layers.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace {

// content/scenes/solo-test.json played as `trundleworks --solo` plays it, headless: the level starts
// itself, and the whole-screen finger (Space, a click, a touch, even on the HUD banner, which takes no
// touches) fires the launcher under the ball.
struct SoloRun {
    tw::World world;
    tw::InputSystem input;
    std::unique_ptr<tw::PhysicsWorld> physics;
    tw::AnimationSystem animation;
    std::unique_ptr<tw::UiSystem> ui;
    std::unique_ptr<tw::SceneLoading> loading;
    tw::Scene* scene = nullptr;

    SoloRun() {
        tw::Input::Reset();
        tw::Screen::Set(450, 800, 167.0f);
        world.Time().SetFixedFrameTime(0.02f);
        world.AddSystem(&input);
        std::string error;
        std::optional<tw::ContentPaths> paths =
            tw::ContentPaths::At(std::filesystem::path(TW_SOURCE_DIR) / "content", error);
        if (!paths) {
            ADD_FAILURE() << error;
            return;
        }
        const std::filesystem::path physicsFile = paths->Root() / "physics.json";
        tw::Layers::LoadFile(physicsFile);
        tw::PhysicsSettings settings;
        EXPECT_EQ(settings.ReadFile(physicsFile), "");
        physics = std::make_unique<tw::PhysicsWorld>(world, settings);
        world.AddSystem(&animation);
        ui = std::make_unique<tw::UiSystem>(world);
        world.AddSystem(ui.get());
        loading = std::make_unique<tw::SceneLoading>(
            world, *paths, tw::BuildList::Load(*paths, error).value_or(tw::BuildList()));
        scene = loading->LoadSceneNow("scenes/solo-test.json", &error);
        EXPECT_NE(scene, nullptr) << error;
    }
    ~SoloRun() {
        while (world.Scenes().size() > 1)
            world.UnloadScene(*world.Scenes().front());
        loading.reset();
        world.RemoveSystem(ui.get());
        world.RemoveSystem(&animation);
        physics.reset();
        tw::Input::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    float BallHeight() { return world.FindObjectOfType<BallCore>()->CurrentPos().y; }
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
    auto* finger = run.world.FindObjectOfType<ButtonInputChecker>();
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

/*
 * Checks how the camera moves between the row of levels and a single level, and which framings are
 * wired for a given screen. A rig builds the node chain and its wiring, a state change then starts
 * a jump or a glide, and world frames of 0.1 s carry it on. The tests read FocusT, Awayness and
 * the node positions between frames and count DoneShifting through a subscription. The first shift
 * is a jump, so a test that wants a glide has to spend one state change on that jump beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/CoreRig.h"
#include "navigation/AssignProps.h"
#include "navigation/CameraFocusProperties.h"
#include "navigation/FocusOnLevel.h"
#include "platform/os/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"

using namespace tw::test::lifecycle;

namespace {

// The camera rig with a 1 s glide in frames of 0.1 s, the activation point half-way; the row framing has
// the dolly at z -10, the level framing at z -4.
struct Rig {
    Rig() {
        world.Time().SetFixedFrameTime(0.1f);
        core.emplace(world, [&](SceneBuilder& b, tw::Node& root) {
            focus = root.AddComponent<FocusOnLevel>();
            focus->Duration = 1.0f;
            focus->LvlActivationDelay = 0.5f;
            tw::Node* main = root.CreateChild("Main");
            tw::Node* tilt = main->CreateChild("Tilt");
            trom = tilt->CreateChild("Trom");
            cam = trom->CreateChild("Cam");
            auto* levels = root.CreateChild("Levels")->AddComponent<CameraFocusProperties>();
            levels->TrombonePos = {0, 0, -10};
            levels->CamPos = {0, 2, 0};
            auto* ingame = root.CreateChild("Ingame")->AddComponent<CameraFocusProperties>();
            ingame->TrombonePos = {0, 0, -4};
            ingame->MainRot = {0, 90, 0};
            b.Wire(focus->StateController, root.GetComponent<StateController>());
            b.Wire(focus->MainTransform, main);
            b.Wire(focus->XAxisTransform, tilt);
            b.Wire(focus->TromTransform, trom);
            b.Wire(focus->CamTransform, cam);
            b.Wire(focus->LevelsProps, levels);
            b.Wire(focus->IngameProps, ingame);
        });
        core->Run();
        Frames(1);  // a frame has a frame time; state changes happen inside frames in the game
        // Subscribed after the start-up frame, so done counts what the test itself sets off.
        focus->DoneShifting.Subscribe(this, [this] { ++done; });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0);
    }
    StateController& States() { return *core->states; }

    tw::World world;
    std::optional<CoreRig> core;
    FocusOnLevel* focus = nullptr;
    tw::Node* trom = nullptr;
    tw::Node* cam = nullptr;
    int done = 0;
};

TEST(FocusOnLevel, TheFirstShiftJumpsWithoutDoneShifting) {
    Rig r;
    r.States().FocusOnLevel();
    EXPECT_FLOAT_EQ(r.trom->LocalPosition().z, -4.0f);
    EXPECT_FLOAT_EQ(r.focus->Awayness, 0.0f);
    // Both operands are negative, so the quotient is +0.225; twice its arctangent is about 0.4426
    // rad, and 57.29578 turns that into about 25.36 degrees.
    EXPECT_NEAR(r.core->camera->FieldOfView, 2.0f * std::atan(-1.8f / -8.0f) * 57.29578f, 1e-3f);
    // 1.2 s is longer than the whole 1 s glide, so a DoneShifting that was merely late would show
    // up here.
    r.Frames(12);
    EXPECT_EQ(r.done, 0);
}

TEST(FocusOnLevel, DoneShiftingFiresOnceAStepIsPastTheActivationPoint) {
    Rig r;
    r.States().GoToLevels();  // the jump
    r.States().FocusOnLevel();
    EXPECT_NEAR(r.focus->FocusT, 0.1f, 1e-5f) << "the first step runs at once";
    r.Frames(3);  // 0.4
    EXPECT_EQ(r.done, 0);
    r.Frames(1);  // 0.5 is not past it
    EXPECT_EQ(r.done, 0);
    r.Frames(1);  // 0.6
    EXPECT_EQ(r.done, 1);
    // Runs well past the end of the glide: FocusT has to stop at 1 instead of growing with time,
    // and the event must not come a second time.
    r.Frames(10);
    EXPECT_EQ(r.done, 1);
    EXPECT_FLOAT_EQ(r.focus->FocusT, 1.0f);
    EXPECT_FLOAT_EQ(r.focus->Awayness, 0.0f);
    EXPECT_NEAR(r.trom->LocalPosition().z, -4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r.cam->LocalPosition().z, 0.2f);
}

TEST(FocusOnLevel, AGlideInterruptedHalfWayStartsAfreshFromTheHalfWayPose) {
    Rig r;
    r.States().FocusOnLevel();  // the jump onto the level
    r.States().GoToLevels();
    // The state change itself runs the step to 0.1, and four frames add 0.4. As 0.5 is not past
    // the activation point, done is still 0 below.
    r.Frames(4);  // t = 0.5, towards the row
    const float halfWay = r.trom->LocalPosition().z;
    EXPECT_GT(halfWay, -10.0f);
    EXPECT_LT(halfWay, -4.0f);
    EXPECT_EQ(r.done, 0);
    r.States().FocusOnLevel();
    // The new glide starts at Awayness 0.5 and heads for 0; its immediate first step covers a
    // tenth of that, giving 0.45.
    EXPECT_NEAR(r.focus->Awayness, 0.5f + (0.0f - 0.5f) * 0.1f, 1e-5f) << "from where the row glide stood";
    r.Frames(10);
    EXPECT_EQ(r.done, 1) << "raised again in the new glide";
    EXPECT_NEAR(r.trom->LocalPosition().z, -4.0f, 1e-5f);
}

TEST(FocusOnLevel, TheTutorialPlacesTheLevelFramingAndKeepsTheFirstShiftAJump) {
    Rig r;
    // The tutorial sets the pose without counting as a shift, so Awayness keeps its starting value
    // and the next state change still jumps.
    r.States().StartTutorial();
    EXPECT_FLOAT_EQ(r.trom->LocalPosition().z, -4.0f);
    EXPECT_FLOAT_EQ(r.focus->Awayness, 1.0f) << "unchanged";
    r.States().GoToLevels();
    EXPECT_FLOAT_EQ(r.trom->LocalPosition().z, -10.0f) << "still the first shift: a jump";
    EXPECT_FALSE(r.focus->IsShifting());
}

}  // namespace

namespace {

TEST(AssignPropsTest, TheFramingsFollowTheScreenClass) {
    struct Case {
        int width, height, dpi;
        int expected;  // index of the pair: tall phone, phone, tablet
    };
    // Height over width is about 2.22, 1.78 and 1.33 for the three cases, in the order of the
    // pairs.
    for (const Case& c : {Case{1440, 3200, 600, 0}, Case{1080, 1920, 400, 1}, Case{2048, 2732, 264, 2}}) {
        tw::Screen::Set(c.width, c.height, 1.0f);
        tw::World world;
        FocusOnLevel* focus = nullptr;
        CameraFocusProperties* framings[6] = {};
        CoreRig core(world, [&](SceneBuilder& b, tw::Node& root) {
            focus = root.AddComponent<FocusOnLevel>();
            auto* assign = root.AddComponent<AssignProps>();
            for (auto*& f : framings)
                f = root.CreateChild("Framing")->AddComponent<CameraFocusProperties>();
            b.Wire(assign->TallIphone_Ingame, framings[0]);
            b.Wire(assign->TallIphone_Levels, framings[1]);
            b.Wire(assign->Iphone_Ingame, framings[2]);
            b.Wire(assign->Iphone_Levels, framings[3]);
            b.Wire(assign->Ipad_Ingame, framings[4]);
            b.Wire(assign->Ipad_Levels, framings[5]);
            if (auto* hub = root.GetComponent<GameCore>()) {
                // The density of the case comes in here, before Run(); Screen::Set above is given
                // a constant 1.0f instead.
                hub->_forcedDPI = c.dpi;
                b.Wire(hub->CamFocuser, focus);
            }
        });
        core.Run();
        // The array holds in-game and levels framings in turn, so pair 2 (tablet) is framings[4]
        // and framings[5].
        EXPECT_EQ(focus->IngameProps.Get(), framings[2 * c.expected]) << c.width;
        EXPECT_EQ(focus->LevelsProps.Get(), framings[2 * c.expected + 1]) << c.width;
    }
    // The screen is set through a static call and outlives the World of each case, so the default
    // size is put back for the tests that follow.
    tw::Screen::Set(1080, 1920, 400.0f);
}

}  // namespace

/*
 * Boots a core scene around camera and menu effects, steps it at a fixed frame time and compares
 * the outcome with numbers worked out by hand. Core builds the scene, lets the test add its
 * components through a callback and boots it. The test then raises carousel events, moves nodes or
 * changes the core's state, and advances frames. One tilt test also loads a level, because the
 * lean follows a ball that lives there. The background touch test uses a UI fixture without a
 * core, so it has to step the effect itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/CoreRig.h"
#include "input/MoveableSquareJoystick.h"
#include "level/BallCore.h"
#include "level/BallObj.h"
#include "level/LevelRig.h"
#include "navigation/CameraTrackBallEffect.h"
#include "navigation/ChangeFocus.h"
#include "navigation/FocusOnLevel.h"
#include "navigation/GentleTilt.h"
#include "navigation/MoveMenuOnFocus.h"
#include "navigation/OscillateCamera.h"
#include "navigation/ScaleBackground.h"
#include "navigation/Scroller.h"
#include "navigation/TromboneByDistance.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiSystem.h"
#include "ui/OscillateValue.h"

using namespace tw::test::lifecycle;

namespace {

float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

// The core scene with a carousel in the hub and whatever `extra` adds, booted; frames of `frame` seconds.
struct Core {
    // The components exist and the core is booted when the constructor returns, so pointers a test
    // captures by reference in `extra` can be used from then on. The default of 0.125 is exact in
    // binary, so adding frames up brings no rounding: 4 x 0.125 is exactly 0.5.
    explicit Core(const std::function<void(SceneBuilder&, tw::Node&)>& extra, float frame = 0.125f) {
        world.Time().SetFixedFrameTime(frame);
        rig.emplace(world, [&](SceneBuilder& b, tw::Node& root) {
            scroller = root.AddComponent<Scroller>();
            // The hub and the scene finder each hold their own reference to the carousel, and both
            // are set before Run boots the scene.
            b.Wire(root.GetComponent<GameCore>()->Scroller, scroller);
            b.Wire(root.GetComponent<SceneCoreFinder>()->Scroller, scroller);
            extra(b, root);
        });
        rig->Run();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0);
    }
    // Declared before the rig that is built on it, so it is destroyed after the rig.
    tw::World world;
    std::optional<CoreRig> rig;
    Scroller* scroller = nullptr;
};

// At FocusSpeed 2 each frame covers 2 x 0.125, a quarter of the way, so a full zoom takes four
// frames. The menu shows the progress as a position and the background shows it as a scale; both
// react to the same two carousel events.
TEST(ChangeFocus, ReachesItsTargetAfterOneOverFocusSpeedAndTurnsBackFromWhereItStands) {
    MoveMenuOnFocus* menu = nullptr;
    ScaleBackground* background = nullptr;
    Core c([&](SceneBuilder&, tw::Node& root) {
        auto* menuRect = root.CreateChild("Menu")->AddComponent<tw::RectTransform>();
        menuRect->AnchoredPosition = {0, -100};
        menu = menuRect->GetNode()->AddComponent<MoveMenuOnFocus>();
        menu->FocusSpeed = 2.0f;
        menu->FocusedPos = {0, 300};
        tw::Node* bg = root.CreateChild("Background");
        bg->AddComponent<tw::RectTransform>();
        bg->SetLocalScale({2, 2, 1});  // as authored: the background grows from, and returns to, this
        background = bg->AddComponent<ScaleBackground>();
        background->FocusSpeed = 2.0f;
        background->FocusedScale = {3, 4};
    });
    const tw::RectTransform* menuRect = menu->GetComponent<tw::RectTransform>();
    c.Frames(2);
    EXPECT_EQ(menu->FocusValue(), 0.0f) << "idle until a zoom";
    EXPECT_EQ(menuRect->AnchoredPosition, glm::vec2(0, -100));

    c.scroller->FocusEvent.Raise();  // the carousel focused a level
    c.Frames(3);                     // 0.375 s: not there yet
    EXPECT_LT(menu->FocusValue(), 1.0f);
    c.Frames(1);  // 0.5 s
    EXPECT_EQ(menu->FocusValue(), 1.0f);
    EXPECT_EQ(menuRect->AnchoredPosition, glm::vec2(0, 300));
    EXPECT_EQ(background->GetNode()->LocalScale(), glm::vec3(3, 4, 1));

    c.scroller->UnfocusEvent.Raise();
    c.Frames(2);
    const float midway = menu->FocusValue();
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 1.0f);
    // The scale runs from the authored 2 to the focused 3, so at progress m its x is 2 + m x (3 -
    // 2).
    EXPECT_NEAR(background->GetNode()->LocalScale().x, 2.0f + midway, 1e-5f) << "shrinks back smoothly";

    c.scroller->FocusEvent.Raise();  // in again before the way out finished
    c.Frames(1);
    // A turn back covers whatever is left in the full four frames: from a midway of 0.5 the first
    // frame adds 0.5 x 0.25 and gives 0.625. Starting over from 0 would give 0.25 and make the
    // menu jump.
    EXPECT_NEAR(menu->FocusValue(), midway + (1.0f - midway) * 0.25f, 1e-5f) << "from the current value";
    c.Frames(3);
    EXPECT_EQ(menu->FocusValue(), 1.0f);
    c.scroller->UnfocusEvent.Raise();
    c.Frames(4);
    EXPECT_EQ(menu->FocusValue(), 0.0f);
    EXPECT_EQ(background->GetNode()->LocalScale(), glm::vec3(2, 2, 1));

    background->SetEnabled(false);  // a disabled one stops listening
    c.scroller->FocusEvent.Raise();
    c.Frames(4);
    // The menu heard the same event and reaches 1, so this 0 comes from being disabled and not
    // from an event that was never raised.
    EXPECT_EQ(background->FocusValue(), 0.0f);
    EXPECT_EQ(menu->FocusValue(), 1.0f);
}

// A scaled background keeps its depth scale, so what lies on it can still be touched.
TEST(ScaleBackground, WhatLiesOnAScaledBackgroundStillTakesTouches) {
    tw::test::UiFixture ui;
    tw::UiSystem system{ui.world};
    ui.world.AddSystem(&system);
    tw::RectTransform& bg =
        ui.AddRect(ui.canvasNode, "Background", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 800});
    auto* background = bg.GetNode()->AddComponent<ScaleBackground>();
    background->FocusedScale = {0.5f, 0.5f};
    tw::Image& button = ui.AddImage(bg.GetNode(), "Button", {100, 100}, {100, 100});
    ui.world.Frame(0.02);
    background->ZoomIn();
    // No core drives this world, so the frame time is filled in and the update called by hand. One
    // step of a whole second is enough to complete the zoom.
    background->DeltaTime = 1.0f;
    background->CoreUpdate();
    ui.world.Frame(0.02);
    EXPECT_EQ(bg.GetNode()->LocalScale(), glm::vec3(0.5f, 0.5f, 1.0f));
    EXPECT_EQ(system.Events().Raycast({75, 75}), &button) << "the button, now at 50..100";
    // This point lay on the button before the zoom, when it covered 100..200.
    EXPECT_EQ(system.Events().Raycast({125, 125}), nullptr);
}

// The offset moves towards the ball by rate x frame time each frame, and another rate applies once
// the ball is gone. x is measured from the level's root but y is not, so with the root at (1, 0.3)
// and the ball at (1.1, 0.2) the goal is (0.1, 0.2).
TEST(GentleTilt, LeansTowardsTheBallAndEasesBackWithoutIt) {
    GentleTilt* tilt = nullptr;
    Core c(
        [&](SceneBuilder&, tw::Node& root) {
            tilt = root.CreateChild("Tilt")->AddComponent<GentleTilt>();
            tilt->MultXToYRot = 100.0f;  // degrees per metre
            tilt->MultYToXRot = -50.0f;
            tilt->EaseTowards = 2.0f;
            tilt->EaseTowardsReset = 1.0f;
        },
        0.1f);
    BallCore* ballCore = nullptr;
    tw::Node* ball = nullptr;
    LevelRig level(c.world, 3, [&](SceneBuilder& b, tw::Node& objects, SceneCore& hub) {
        objects.SetLocalPosition({1.0f, 0.3f, 0.0f});  // the level's root at x 1; its height does not count
        ballCore = objects.CreateChild("BallCore")->AddComponent<BallCore>();
        ball = objects.CreateChild("Ball");
        b.Wire(ballCore->BallObj, ball->AddComponent<BallObj>());
        b.Wire(hub.BallCore, ballCore);
    });
    c.rig->states->GoToLevels();
    // The test never calls StartTilt here: the tilt has to be running as a result of the
    // activation.
    c.rig->finder->ActivateTargetedScene(false);
    ASSERT_TRUE(tilt->IsTilting());
    ball->SetPosition({1.1f, 0.2f, 0.0f});
    ballCore->IsPresent = true;
    c.Frames(1);
    // k = 2 x 0.1: a fifth of the way to (0.1, 0.2, 0).
    EXPECT_NEAR(tilt->Offset().x, 0.02f, 1e-5f);
    EXPECT_NEAR(tilt->Offset().y, 0.04f, 1e-5f);
    // Height turns the view about x and sideways offset turns it about y: -50 x 0.04 is -2 degrees
    // and 100 x 0.02 is 2 degrees.
    const glm::quat expected = tw::EulerDegreesToQuat({-50.0f * 0.04f, 100.0f * 0.02f, 0.0f});
    EXPECT_LT(DegreesBetween(tilt->GetNode()->LocalRotation(), expected), 1e-3f);

    c.Frames(40);
    const float leaning = DegreesBetween(tilt->GetNode()->LocalRotation(), glm::quat(1, 0, 0, 0));
    // After 41 frames only 0.8^41 of the distance is left, about 0.0001, so the lean is close to
    // -10 degrees about x and 10 about y, some 14 degrees together.
    EXPECT_GT(leaning, 10.0f);

    ballCore->IsPresent = false;  // the ball is gone: back to level at the reset rate
    const glm::vec3 before = tilt->Offset();
    c.Frames(1);
    // The reset covers 1 x 0.1 of the way to zero in a frame, so nine tenths of the offset stay.
    EXPECT_NEAR(tilt->Offset().x, before.x * 0.9f, 1e-5f);
    c.Frames(100);
    EXPECT_LT(DegreesBetween(tilt->GetNode()->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);

    // With the ball present again, only the deactivation is left as a reason for the tilt to stop.
    ballCore->IsPresent = true;
    c.rig->finder->DeactivateTargetedScene(false);
    EXPECT_FALSE(tilt->IsTilting()) << "a deactivated level stops the tilt";
}

TEST(GentleTilt, DoesNotTiltTheTutorial) {
    GentleTilt* tilt = nullptr;
    Core c(
        [&](SceneBuilder&, tw::Node& root) { tilt = root.CreateChild("Tilt")->AddComponent<GentleTilt>(); });
    c.rig->states->StartTutorial();
    // Called directly, so the refusal comes from the tilt itself and not from nobody having
    // started it.
    tilt->StartTilt();
    EXPECT_FALSE(tilt->IsTilting());
}

// Takes the node through its goals in turn: the starting rotation, the oscillator's angle, the
// start again and, once stopped, no goal. KickInSpeed x frame time caps the turn at 30 x 0.1 = 3
// degrees a frame, which decides how many frames each return needs.
TEST(OscillateCamera, TurnsNoFasterThanKickInSpeed) {
    OscillateCamera* sway = nullptr;
    GentleTilt* tilt = nullptr;
    OscillateValue* oscillator = nullptr;
    Core c(
        [&](SceneBuilder& b, tw::Node& root) {
            tilt = root.CreateChild("Tilt")->AddComponent<GentleTilt>();
            oscillator = root.AddComponent<OscillateValue>();
            oscillator->Speed = 0.5f;
            tw::Node* swaying = root.CreateChild("Sway");
            swaying->SetLocalRotation(tw::EulerDegreesToQuat({10, 0, 0}));
            sway = swaying->AddComponent<OscillateCamera>();
            sway->AxisOfRotation = {0, 1, 0};
            sway->AngleOfRotation = 20.0f;
            sway->KickInSpeed = 30.0f;  // 3 degrees a frame
            b.Wire(sway->GentleTilt, tilt);
            b.Wire(sway->Oscillator, oscillator);
        },
        0.1f);
    const glm::quat init = tw::EulerDegreesToQuat({10, 0, 0});
    tw::Node* node = sway->GetNode();
    c.Frames(3);
    EXPECT_EQ(node->LocalRotation(), init) << "idle until started";

    // Not oscillatable: the goal is the starting rotation, reached at the turn rate.
    sway->StartOscillating();
    // Pushed 30 degrees off its start: one frame takes 3 away and leaves 27, and the nine after it
    // cover the rest.
    node->SetLocalRotation(init * tw::EulerDegreesToQuat({0, 30, 0}));
    c.Frames(1);
    EXPECT_NEAR(DegreesBetween(node->LocalRotation(), init), 27.0f, 1e-2f);
    c.Frames(9);
    EXPECT_LT(DegreesBetween(node->LocalRotation(), init), 1e-2f);

    // Oscillatable but no level shown (the carousel): the view holds still, so idle frames are unchanged.
    tilt->Oscillatable = true;
    c.Frames(30);
    EXPECT_EQ(node->LocalRotation(), init);

    // A level shown: it follows the sway, which moves more slowly than the turn rate.
    tilt->ToggleTilt(true);
    c.Frames(30);
    const float v = oscillator->SinValue(0.0f, 1.0f) * 20.0f;
    EXPECT_LT(DegreesBetween(node->LocalRotation(), init * tw::EulerDegreesToQuat({0, v, 0})), 1.0f);
    // Without this, the check above could pass on a node that never left its start, if the sway
    // happened to be near zero.
    EXPECT_GT(std::fabs(v), 5.0f);

    // Back on the carousel: it returns to the starting rotation and stays there.
    tilt->ToggleTilt(false);
    // 20 frames allow 60 degrees of turn, well past the AngleOfRotation of 20, so the return has
    // time to end exactly on the start.
    c.Frames(20);
    EXPECT_EQ(node->LocalRotation(), init);
    tilt->ToggleTilt(true);
    c.Frames(30);

    sway->StopOscillating();
    const glm::quat held = node->LocalRotation();
    c.Frames(3);
    EXPECT_EQ(node->LocalRotation(), held);
    // This clears the rotation altogether; it does not go back to the 10 degrees about x the node
    // was authored with.
    sway->ResetPos();
    EXPECT_EQ(node->LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST(CameraTurns, TromboneByDistanceAndTheJoystickTurn) {
    TromboneByDistance* trombone = nullptr;
    tw::Node* trom = nullptr;
    CameraTrackBallEffect* turn = nullptr;
    MoveableSquareJoystick* joystick = nullptr;
    Core c([&](SceneBuilder& b, tw::Node& root) {
        trom = root.CreateChild("Trom");
        // y and z differ in size and sign, so a field of view taken from the wrong one would show.
        trom->SetLocalPosition({0, -4, 7});
        tw::Node* cam = trom->CreateChild("Cam");
        cam->AddComponent<tw::Camera>()->FieldOfView = 50.0f;
        trombone = cam->AddComponent<TromboneByDistance>();
        trombone->Width = -1.8f;
        b.Wire(trombone->TromTransform, trom);
        joystick = root.AddComponent<MoveableSquareJoystick>();
        turn = root.AddComponent<CameraTrackBallEffect>();
        turn->MaxXAngle = 10.0f;
        turn->MaxYAngle = 20.0f;
        b.Wire(turn->MSJ, joystick);
        b.Wire(turn->Cam, cam);
    });
    const tw::Camera* camera = trombone->GetComponent<tw::Camera>();
    c.Frames(1);
    EXPECT_NEAR(camera->FieldOfView, FocusOnLevel::Trombone(-1.8f, -4.0f), 1e-4f) << "from local y, not z";
    // The line above compares the camera with Trombone's own result; this number pins that result
    // too. It equals 2 x atan(0.9 / 4) in degrees, half the width over the distance.
    EXPECT_NEAR(camera->FieldOfView, 25.36f, 0.01f);
    trom->SetLocalPosition({0, 0, 7});
    c.Frames(1);
    EXPECT_NEAR(camera->FieldOfView, 25.36f, 0.01f) << "no view angle at zero distance: the last one stays";

    // The y output of 2 counts as 1 and gives -10 degrees about x, while the x output of 0.5 gives
    // 0.5 x 20 = 10 about y. The update is called directly, so no frame runs between writing the
    // output and using it.
    joystick->Output = {0.5f, 2.0f};  // each axis limited to -1..1
    turn->CoreUpdate();
    EXPECT_LT(DegreesBetween(turn->Cam->LocalRotation(), tw::EulerDegreesToQuat({-10, 10, 0})), 1e-3f);
}

}  // namespace

/*
 * Checks the two moving parts of a tip: an illustration that scales with the player's input, and a
 * tip that slides in and out. The input belongs to the level scene and reaches the illustration
 * through the panel, which must cope when that scene unloads. Both tests call the phases by hand
 * and depend on the fixture's fixed frame time.
 */
#include <gtest/gtest.h>

#include "input/FingerPulse.h"
#include "input/FingerTimer.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/ScaleText.h"
#include "tutorial/TutorialFixture.h"
#include "tutorial/TutorialInputGrabber.h"
#include "tutorial/TutorialTipAnimator.h"

namespace {

using tw::test::tutorial::TutorialCore;

TEST(ScaleText, TheIllustrationSwellsWithTheTutorialLevelsOwnInput) {
    TutorialCore game;
    // The illustration is given the panel and not an input, so it can only find a signal once the
    // panel has been lent one.
    auto illustration = [&](ScaleText::Mode mode) {
        tw::Node* node = game.panel->GetNode()->CreateChild("Illustration");
        node->AddComponent<tw::RectTransform>();
        auto* s = node->AddComponent<ScaleText>();
        s->ControlsTips = game.panel;
        s->Type = mode;
        s->Init();
        return s;
    };
    ScaleText* tap = illustration(ScaleText::Mode::Tap);
    ScaleText* release = illustration(ScaleText::Mode::Release);
    tap->CoreUpdate();
    EXPECT_EQ(tap->GetNode()->LocalScale(), glm::vec3(1.0f)) << "untouched before the level lends its input";

    // The tutorial level lends its inputs when it becomes active.
    tw::Scene& level = game.world.CreateScene("tutorial", 2);
    tw::Node* inputs = level.CreateRoot("Inputs");
    auto* pulse = inputs->AddComponent<FingerPulse>();
    auto* timer = inputs->AddComponent<FingerTimer>();
    auto* grabber = inputs->AddComponent<TutorialInputGrabber>();
    grabber->Tap = pulse;
    grabber->HoldAndRelease = timer;
    grabber->Activate();
    EXPECT_EQ(game.panel->Tap.Get(), pulse);

    // Both results below fit 1 + 0.2 × Output: 0.5 gives 1.1 for the tap and 1.0 gives 1.2 for the
    // release. Different outputs also show that each mode reads its own signal.
    pulse->Output = 0.5f;
    timer->Output = 1.0f;
    tap->CoreUpdate();
    release->CoreUpdate();
    EXPECT_FLOAT_EQ(tap->GetNode()->LocalScale().x, 1.1f);
    EXPECT_EQ(tap->GetNode()->LocalScale().x, tap->GetNode()->LocalScale().y);
    EXPECT_FLOAT_EQ(release->GetNode()->LocalScale().x, 1.2f) << "hold and release follow the hold signal";

    // The level unloads: the illustration rests instead of reading a gone input.
    game.world.UnloadScene(level);
    game.world.Frame(0.0);
    tap->CoreUpdate();
    EXPECT_FLOAT_EQ(tap->GetNode()->LocalScale().x, 1.0f);
    tap->Finish();
    release->Finish();
}

TEST(TutorialTipAnimator, SlidesInFromItsOffsetAndOutByTheOtherOnTheVirtualClock) {
    TutorialCore game;  // 20 ms frames
    tw::Node* node = game.panel->GetNode()->CreateChild("Tip");
    auto* rect = node->AddComponent<tw::RectTransform>();
    // The resting place is set before Init; both slides are measured from it.
    rect->AnchoredPosition = {10.0f, 100.0f};
    auto* tip = node->AddComponent<TutorialTipAnimator>();
    tip->InOffset = {0.0f, -200.0f};
    tip->OutOffset = {300.0f, 0.0f};
    tip->Duration = 0.1f;  // five frames
    tip->Init();
    // Without an earlier frame the first step taken inside Show would have no frame time to
    // advance by.
    game.world.Frame(0.0);  // the clock has a frame time

    tip->Show();
    // The slide starts at rest minus InOffset, y = 100 + 200 = 300. Show itself takes one step of
    // 0.02 / 0.1 = 0.2, which leaves 260; two more frames leave 180.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition.y, 100.0f + 200.0f * 0.8f) << "the first step: one frame in";
    game.world.Frame(0.0);
    game.world.Frame(0.0);
    EXPECT_NEAR(rect->AnchoredPosition.y, 100.0f + 200.0f * 0.4f, 1e-3f);
    game.world.Frame(0.0);
    game.world.Frame(0.0);
    // Show and four frames make up the five steps; this one is spare and shows that the tip stays
    // at rest.
    game.world.Frame(0.0);
    EXPECT_NEAR(rect->AnchoredPosition.y, 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition.x, 10.0f);

    tip->Hide();  // the falling curve slides it away by OutOffset
    for (int i = 0; i < 6; ++i)
        game.world.Frame(0.0);
    // OutOffset is subtracted too, so x ends at 10 - 300 = -290, while y keeps its place because
    // OutOffset.y is 0.
    EXPECT_NEAR(rect->AnchoredPosition.x, 10.0f - 300.0f, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition.y, 100.0f, 1e-3f);
}

}  // namespace

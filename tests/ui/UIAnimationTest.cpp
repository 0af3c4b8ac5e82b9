/*
 * Checks the menu's small animations: sliding panels, the touch blocker they share, a fading
 * background, a button pulse, the logo's letters and a scale animation on an icon. The fixture
 * gives a world with a fixed frame time, so a number of frames stands for an exact time and the
 * expected positions can be worked out by hand. No core driver runs here, so the tests call the
 * start phases themselves, and for the pulse the frame update too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/AnimatedLogo.h"
#include "ui/ButtonPulse.h"
#include "ui/MoveCanvasIntoView.h"
#include "ui/RaycastBlocker.h"
#include "ui/RectAnimator.h"
#include "ui/UIAnim.h"
#include "ui/UIBG.h"

namespace {

constexpr float kFrame = 0.1f;

// A world on a fixed frame time with one scene to put panels in.
class UiWorld : public ::testing::Test {
protected:
    // scene is a reference taken from world, so world must stay declared before it.
    UiWorld() : scene(world.CreateScene("core")) { world.Time().SetFixedFrameTime(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.0);
    }
    RaycastBlocker* AddBlocker() {
        // No panel is given a link to this blocker. A test that counts blocks has to create it
        // before the first panel slides.
        tw::Node* node = scene.CreateRoot("Blocker");
        raycaster = node->AddComponent<tw::GraphicRaycaster>();
        auto* blocker = node->AddComponent<RaycastBlocker>();
        blocker->Init();
        return blocker;
    }
    MoveCanvasIntoView* AddSlidingPanel() {
        tw::Node* node = scene.CreateRoot("Panel");
        canvas = node->AddComponent<tw::Canvas>();
        rect = node->AddComponent<tw::RectTransform>();
        auto* panel = node->AddComponent<MoveCanvasIntoView>();
        // The rect's own position is the place in view, at y = 0, so the slide covers 1000 units
        // in 1 s.
        panel->OutOfViewPos = {0.0f, -1000.0f};
        panel->Duration = 1.0f;
        panel->EaseIn = tw::AnimationCurve::Linear(0, 0, 1, 1);
        panel->PreInit();
        panel->Init();
        return panel;
    }

    tw::World world;
    tw::Scene& scene;
    tw::GraphicRaycaster* raycaster = nullptr;
    tw::Canvas* canvas = nullptr;
    tw::RectTransform* rect = nullptr;
};

TEST_F(UiWorld, TouchesAreBlockedExactlyWhileAPanelSlides) {
    RaycastBlocker* blocker = AddBlocker();
    MoveCanvasIntoView* panel = AddSlidingPanel();
    EXPECT_FALSE(raycaster->Enabled()) << "unblocked at start";
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(rect->AnchoredPosition.y, -1000.0f);

    panel->Show();
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_TRUE(raycaster->Enabled());
    // 0.4 s into a slide of 1 s, so the panel is certainly between its two ends when it is turned
    // round.
    Frames(4);
    const float partWay = rect->AnchoredPosition.y;
    EXPECT_GT(partWay, -1000.0f);
    EXPECT_LT(partWay, 0.0f);

    // Hidden part-way in, shown again part-way out: each interrupted slide gives its count back, and the
    // panel slides in again from where it stood without going off.
    panel->Hide();
    Frames(2);
    EXPECT_EQ(blocker->BlockCount(), 1);
    EXPECT_LT(rect->AnchoredPosition.y, partWay);
    const float turned = rect->AnchoredPosition.y;
    panel->Show();
    EXPECT_EQ(blocker->BlockCount(), 1);
    Frames(1);
    EXPECT_GE(rect->AnchoredPosition.y, turned);
    EXPECT_TRUE(canvas->Enabled());
    // 1.2 s is longer than a full slide, so the panel has arrived wherever it turned.
    Frames(12);
    EXPECT_TRUE(panel->Active);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(blocker->BlockCount(), 0);
    EXPECT_FALSE(raycaster->Enabled());

    panel->Hide();
    EXPECT_TRUE(canvas->Enabled()) << "on until the slide out ends";
    Frames(12);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(blocker->BlockCount(), 0);
}

TEST_F(UiWorld, ANegativeBlockCountIsLoggedAndLeavesTheBlockerAsItWas) {
    RaycastBlocker* blocker = AddBlocker();
    blocker->AddBlocker();
    // The reset drops the count from 1 to 0, so the removal below has no block left to give back
    // and takes it to -1.
    blocker->ResetBlock();
    tw::LogCapture log;
    blocker->RemoveBlocker();
    EXPECT_EQ(log.Count("<color=red>This should never ever ever get below 0, find out why it did!</color>"),
              1u);
    EXPECT_EQ(blocker->BlockCount(), -1);
    EXPECT_FALSE(raycaster->Enabled());
    // The count is not put back to 0 after the error: two calls take it from -1 to 0 and then to
    // 1, and only above 0 are touches blocked.
    blocker->AddBlocker();
    blocker->AddBlocker();
    EXPECT_TRUE(raycaster->Enabled());
}

TEST_F(UiWorld, AFadeHiddenWhileShowingRunsTheHideCallbackAtEachFadesEnd) {
    tw::Node* node = scene.CreateRoot("Background");
    auto* c = node->AddComponent<tw::Canvas>();
    auto* image = node->AddComponent<tw::Image>();
    auto* bg = node->AddComponent<UIBG>();
    bg->_canvasRenderer = image;
    bg->FadeInDuration = 0.5f;
    bg->FadeOutDuration = 1.0f;
    bg->PreInit();
    bg->Show();
    Frames(2);
    // Hidden after 0.2 s, so the two fades overlap: the show fade ends at 0.5 s, while the hide
    // fade, 1 s long, ends at about 1.2 s.
    bg->Hide();
    EXPECT_TRUE(c->Enabled());
    int hides = 0;
    // The show fade ends first and already runs the hide's callback: the canvas goes off early.
    for (int i = 0; i < 12; ++i) {
        // Only a change from on to off is counted. A second run of the callback on a canvas that
        // is already off adds nothing.
        const bool was = c->Enabled();
        Frames(1);
        if (was && !c->Enabled()) ++hides;
    }
    EXPECT_FALSE(c->Enabled());
    EXPECT_EQ(hides, 1);
    EXPECT_FLOAT_EQ(bg->ReadAlpha, 0.0f) << "the hide fade ends last, faded out";
}

TEST_F(UiWorld, APulseAskedForDuringAPulseIsIgnored) {
    tw::Node* node = scene.CreateRoot("Button");
    node->AddComponent<tw::RectTransform>();
    auto* pulse = node->AddComponent<ButtonPulse>();
    pulse->Speed = 2.0f;
    pulse->MaxScale = {2.0f, 2.0f};
    pulse->PulseEase = tw::AnimationCurve::Linear(0, 0, 1, 1);
    pulse->Init();
    tw::LogCapture log;
    pulse->Pulse();
    // Progress grows by Speed × DeltaTime = 2 × 0.25 = 0.5 per update, so the scale goes from 1 to
    // 1.5 and then to 2.
    pulse->DeltaTime = 0.25f;
    pulse->CoreUpdate();
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.5f);
    // Had this call started the pulse afresh, the next update would give 1.5 again and not 2.
    pulse->Pulse();
    pulse->CoreUpdate();
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2.0f) << "the first pulse went on";
    EXPECT_EQ(log.Count("pulsing"), 1u);
    pulse->CoreUpdate();  // past its end
    EXPECT_FALSE(pulse->IsPulsing());
    EXPECT_EQ(node->LocalScale().z, 1.0f) << "z untouched, so the rect stays pressable";
}

TEST_F(UiWorld, LogoLettersBounceOneTwentiethOfASecondApart) {
    tw::Node* node = scene.CreateRoot("Logo");
    auto* logo = node->AddComponent<AnimatedLogo>();
    logo->Duration = 0.5f;
    logo->MaxYPos = 100.0f;
    logo->Ease = tw::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<tw::RectTransform*> letters;
    for (int i = 0; i < 6; ++i) {
        letters.push_back(node->CreateChild("L")->AddComponent<tw::RectTransform>());
        letters.back()->AnchoredPosition = {10.0f * i, 5.0f};
        logo->Letters.emplace_back(letters.back());
    }
    // A frame is as long as the delay between two letters, so each frame sets one more letter
    // going.
    world.Time().SetFixedFrameTime(0.05f);
    logo->PreInit();
    logo->Init();
    logo->Show();
    Frames(5);  // 0.25 s of bouncing
    // 0.25 s of a 0.5 s bounce is half of the 100 units, added to the letter's own height of 5.
    EXPECT_NEAR(letters[0]->AnchoredPosition.y, 5.0f + 50.0f, 1e-3f);
    EXPECT_NEAR(letters[5]->AnchoredPosition.y, 5.0f, 1e-3f)
        << "the last letter starts 0.25 s after the first";
    Frames(1);
    // One frame into its bounce the last letter has done 0.05 / 0.5 = 0.1 of the way, or 10 units.
    EXPECT_NEAR(letters[5]->AnchoredPosition.y, 5.0f + 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(letters[5]->AnchoredPosition.x, 50.0f);
}

TEST_F(UiWorld, ARectAnimationEndsAtTheStartingScaleAndAMissingPresetIsLogged) {
    tw::Node* node = scene.CreateRoot("Icon");
    // A starting scale other than 1 shows that the curve multiplies the scale and does not replace
    // it.
    node->SetLocalScale({2.0f, 2.0f, 1.0f});
    auto* animator = node->AddComponent<RectAnimator>();
    animator->Init();
    auto* bwoob = scene.CreateRoot("Preset")->AddComponent<UIAnim>();
    bwoob->Duration = 0.4f;
    bwoob->Ease = tw::AnimationCurve::Linear(0, 1, 1, 1.5f);
    tw::LogCapture log;
    animator->DoAnim(nullptr);
    EXPECT_EQ(log.Count("<color=red>No anim type chosen</color>"), 1u);
    animator->DoAnim(bwoob);
    Frames(2);  // 0.2 s
    EXPECT_TRUE(animator->Animating());
    EXPECT_NEAR(animator->PercentageDone(), 0.5f, 1e-4f);
    // Halfway along, the curve from 1 to 1.5 gives 1.25, so the scale is 2.5.
    EXPECT_NEAR(node->LocalScale().x, 2.0f * 1.25f, 1e-4f);
    Frames(5);
    EXPECT_FALSE(animator->Animating());
    // The curve ends at 1.5, which would leave a scale of 3. The starting scale is put back
    // instead, so repeated animations cannot make the icon grow.
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2.0f);
}

}  // namespace

/*
 * Tests UI buttons through real clicks in a booted core scene. Boot places a platform button and
 * the component under test on one node, optionally adds a second button elsewhere, runs the phases
 * and opens the settings overlay. The tests then click and look at the click count, the overlay
 * state, the quit request or whether the node still exists. Options go into setUp before Boot,
 * since it is applied while the scene is still detached.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/CoreRig.h"
#include "platform/os/Application.h"
#include "platform/os/Log.h"
#include "platform/os/Screen.h"
#include "platform/ui/Button.h"
#include "ui/CloseGame.h"

using namespace tw::test::lifecycle;

namespace {

// Counts its clicks.
class CountingButton : public UIButton {
public:
    void DoThing() override {
        // Keeps the base behaviour, so a click can still close the overlay as well as being
        // counted.
        UIButton::DoThing();
        ++clicks;
    }
    int clicks = 0;
};

// Buttons in the core scene, set up by the phases; the settings overlay is open.
class Buttons : public ::testing::Test {
protected:
    // The quit request and screen are global and would otherwise carry over into later tests.
    ~Buttons() override {
        tw::Application::ClearQuitRequest();
        tw::Screen::Set(1080, 1920, 400.0f);
    }
    template <class T>
    T* Boot(tw::Button*& own, tw::Button** alt = nullptr) {
        T* button = nullptr;
        rig.emplace(world, [&](SceneBuilder& b, tw::Node& root) {
            tw::Node* node = root.CreateChild("Button");
            own = node->AddComponent<tw::Button>();
            button = node->AddComponent<T>();
            // The second button sits on another node, so a click on each shows which one is
            // listened to.
            if (alt) {
                *alt = root.CreateChild("Elsewhere")->AddComponent<tw::Button>();
                b.Wire(button->AltButton, *alt);
            }
            setUp(*button);
        });
        rig->Boot();
        // Opened after the phases, so a later change to NoOverlayState can only come from the
        // click.
        rig->states->ShowSettings();
        return button;
    }

    tw::World world;
    std::optional<CoreRig> rig;
    std::function<void(UIButton&)> setUp = [](UIButton&) {};
};

TEST_F(Buttons, CloseGameLogsAndQuitsWithoutClosingTheOverlay) {
    setUp = [](UIButton& b) { b.HideAfterClick = true; };
    tw::Button* own = nullptr;
    Boot<CloseGame>(own);
    tw::LogCapture log;
    EXPECT_FALSE(tw::Application::QuitRequested());
    own->Click();
    EXPECT_EQ(log.Count("<color=white><b>CLOSING APP</b></color>"), 1u);
    EXPECT_TRUE(tw::Application::QuitRequested());
    EXPECT_EQ(rig->states->CurrentOverlayState, rig->states->SettingsState) << "no base behaviour";
}

TEST_F(Buttons, TheClickSourceIsTheAltButtonWhenSetAndHideAfterClickClosesTheOverlay) {
    setUp = [](UIButton& b) { b.HideAfterClick = true; };
    tw::Button *own = nullptr, *alt = nullptr;
    auto* button = Boot<CountingButton>(own, &alt);
    own->Click();
    EXPECT_EQ(button->clicks, 0);
    EXPECT_EQ(rig->states->CurrentOverlayState, rig->states->SettingsState);
    alt->Click();
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(rig->states->CurrentOverlayState, rig->states->NoOverlayState);
    // Finish takes the listener away.
    world.DestroyImmediate(rig->driver);
    alt->Click();
    EXPECT_EQ(button->clicks, 1);
}

TEST_F(Buttons, AButtonNotNeededOnTabletsGoesAtTheEndOfTheFrameOnATablet) {
    // Must precede Boot, whose phases decide whether the button stays.
    tw::Screen::Set(2048, 2732, 264.0f);
    setUp = [](UIButton& b) { b.NeededOnTablet = false; };
    tw::Button* own = nullptr;
    auto* button = Boot<CountingButton>(own);
    // The Ref turns null once the node is destroyed, whereas a raw pointer would dangle.
    tw::Ref<tw::Node> node = button->GetNode();
    own->Click();
    EXPECT_EQ(button->clicks, 1) << "the rest of the set-up still ran";
    world.Frame(0.0);
    EXPECT_FALSE(node);
}

}  // namespace

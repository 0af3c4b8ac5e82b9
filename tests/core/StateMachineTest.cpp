/*
 * Tests the state controller, which holds a main state and an overlay state, and the canvas
 * controllers that show or hide panels when either one changes. The first test records the change
 * events themselves. The rest build a small menu whose probe panels write their calls to a shared
 * log, change the state, and compare the log or the panels' flags. The rig has to be booted before
 * the states are changed, and the panels are hidden at that point.
 */
#include <gtest/gtest.h>

#include "core/CanvasController.h"
#include "core/CoreRig.h"
#include "platform/os/Log.h"
#include "ui/UICanvas.h"

using tw::test::lifecycle::CallLog;
using tw::test::lifecycle::CoreRig;
using tw::test::lifecycle::SceneBuilder;

namespace {

TEST(StateController, ChangesRaiseOnceWithTheNewValuesInPlace) {
    tw::World world;
    CoreRig rig(world);
    StateController& s = *rig.states;
    s.CurrentState = "Boot";
    rig.Boot();
    EXPECT_EQ(s.CurrentOverlayState, s.NoOverlayState);
    EXPECT_EQ(s.CurrentState, "Boot") << "the boot sets the first main state, not PreInit";

    std::vector<std::string> seen;
    // Both handlers append to one list, so the order between main and overlay changes is checked
    // as well. They read the previous and current fields themselves, so those must already hold
    // the new values when the event is raised.
    s.StateChanged.Subscribe(&seen, [&] { seen.push_back(s.PreviousState + ">" + s.CurrentState); });
    s.OverlayStateChanged.Subscribe(
        &seen, [&] { seen.push_back(s.PreviousOverlayState + ">" + s.CurrentOverlayState); });

    s.HideOverlays();  // no overlay shown: nothing raised
    s.GoToLevels();
    // Asking for the state already set raises nothing and leaves PreviousState at "Boot";
    // otherwise it would become "Levels" and the way back would be lost.
    s.GoToLevels();
    EXPECT_EQ(seen, (std::vector<std::string>{"Boot>Levels"}));
    EXPECT_EQ(s.PreviousState, "Boot");

    s.ShowSettings();
    s.ShowExtrasPopup();  // one overlay replaces another
    s.FocusOnLevel();
    // The argument is the very field that the change overwrites. The expected "InGame>Levels"
    // shows that the value still arrives intact.
    s.SetState(s.PreviousState);  // going back
    EXPECT_EQ(seen, (std::vector<std::string>{"Boot>Levels", "NoOverlay>Settings", "Settings>Extras",
                                              "Levels>InGame", "InGame>Levels"}));
}

// A panel that records its calls.
class ProbeCanvas : public BrassOwl::MenuUI::UICanvas {
public:
    ProbeCanvas(CallLog* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    // The base method runs first, so the panel's Active flag changes as it does in the game and
    // can be checked beside the log.
    void Show() override {
        UICanvas::Show();
        log_->calls.push_back(tag_ + ".Show");
    }
    void Hide() override {
        UICanvas::Hide();
        log_->calls.push_back(tag_ + ".Hide");
    }

private:
    CallLog* log_;
    std::string tag_;
};

// A controller with a panel on its node, one on an active child and one on an inactive child.
struct MenuRig {
    explicit MenuRig(std::vector<std::string> states, bool overlay = false, bool secret = false)
        : rig(world, [&](SceneBuilder& b, tw::Node& root) {
              tw::Node* menu = root.CreateChild("Menu");
              controller = menu->AddComponent<CanvasController>();
              controller->StatesRequired = std::move(states);
              controller->Overlay = overlay;
              controller->IsSecret = secret;
              b.Wire(controller->StateController, root.GetComponent<StateController>());
              own = menu->AddComponent<ProbeCanvas>(&log, "own");
              child = menu->CreateChild("Child")->AddComponent<ProbeCanvas>(&log, "child");
              tw::Node* off = menu->CreateChild("Off");
              off->SetActive(false);
              inactive = off->AddComponent<ProbeCanvas>(&log, "inactive");
          }) {
        rig.Boot();
    }
    CallLog log;
    tw::World world;
    CanvasController* controller = nullptr;
    ProbeCanvas* own = nullptr;
    ProbeCanvas* child = nullptr;
    ProbeCanvas* inactive = nullptr;
    // Has to stay the last member. Its constructor runs the lambda that fills the pointers above,
    // and a pointer declared after it would be set back to nullptr by its own initialiser.
    CoreRig rig;
};

TEST(CanvasController, ShowsAndHidesOnlyOnRealChangesSkippingInactiveCanvases) {
    MenuRig m({"Levels", "InGame"});
    StateController& s = *m.rig.states;
    EXPECT_FALSE(m.own->Active) << "panels start hidden";

    s.GoToLevels();
    EXPECT_EQ(m.log.calls, (std::vector<std::string>{"own.Show", "child.Show"}));
    m.log.calls.clear();
    s.FocusOnLevel();  // still needed: no call at all
    s.ShowSettings();  // the other state re-applies the same answer
    EXPECT_TRUE(m.log.calls.empty());
    // The tutorial's state is not in the list, so the panels on active nodes are hidden, the
    // controller's own first and then the child's.
    s.StartTutorial();
    EXPECT_EQ(m.log.calls, (std::vector<std::string>{"own.Hide", "child.Hide"}));
    EXPECT_FALSE(m.inactive->Active);
}

// With the overlay flag set, the list is compared with the overlay state. "Settings" is in it, and
// HideOverlays returns to the no-overlay value, which is not.
TEST(CanvasController, OverlayControllersFollowTheOverlayState) {
    MenuRig m({"Settings"}, /*overlay=*/true);
    m.rig.states->GoToLevels();
    EXPECT_TRUE(m.log.calls.empty()) << "an overlay controller ignores the main state's value";
    m.rig.states->ShowSettings();
    EXPECT_TRUE(m.own->Active);
    m.rig.states->HideOverlays();
    EXPECT_FALSE(m.own->Active);
}

TEST(CanvasController, SecretControllersAreOffAfterBeginAndStayHidden) {
    MenuRig m({"Levels"}, false, /*secret=*/true);
    EXPECT_FALSE(m.controller->GetNode()->ActiveSelf());
    // "Levels" is in the list, so an ordinary controller would show its panels here. The empty log
    // proves that the secret flag wins.
    m.rig.states->GoToLevels();
    EXPECT_TRUE(m.log.calls.empty());
}

TEST(CanvasController, WithoutAStateMachineItShowsWhenAskedAndSaysWhy) {
    MenuRig m({});
    EXPECT_FALSE(m.controller->CanvasIsNeeded()) << "an empty list is never needed";
    // Cleared after the boot, so the controller is fully set up but has nothing to ask. It then
    // logs the reason once and shows its panel, even though its empty list would never call for
    // it.
    m.controller->StateController.Reset();
    tw::LogCapture log;
    m.controller->ShowOrHideIfNeeded();
    EXPECT_EQ(log.Count("No state controller"), 1u);
    EXPECT_TRUE(m.own->Active);
}

}  // namespace

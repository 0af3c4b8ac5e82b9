/*
 * Sends touch events through tw::Input into a world with a 400 x 800 canvas and checks who hears
 * them: a button, a cover, a dragged list, or a background pointer target that should get only
 * what the UI leaves. Each test builds its own EventRig, whose Event() queues one event and runs
 * one frame, so results can be checked straight after the call. Input is static state shared by
 * all tests in the process, so the rig resets it both when it is built and when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace {

using tw::test::UiFixture;

// Stands in for the whole-screen finger below the UI.
struct WholeScreen : tw::PointerTarget {
    int downs = 0, ups = 0;
    // The lower priority is what lets the UI have first refusal. Since every point counts as
    // inside, a press that the UI does not take always lands here, and downs and ups show it.
    int PointerPriority() const override { return tw::kPointerPriorityBackground; }
    bool ContainsScreenPoint(const glm::vec2&) const override { return true; }
    void OnPointerDown(const tw::PointerEventData&) override { ++downs; }
    void OnPointerUp(const tw::PointerEventData&) override { ++ups; }
};

// Records what a scrolling panel hears.
struct DragRecorder : tw::Component,
                      tw::PointerDownHandler,
                      tw::PointerUpHandler,
                      tw::BeginDragHandler,
                      tw::DragHandler,
                      tw::EndDragHandler {
    std::vector<std::string> log;
    // Movement since the previous event, one entry for each "drag" in the log.
    std::vector<glm::vec2> deltas;
    void OnPointerDown(const tw::UiPointerEvent&) override { log.push_back("down"); }
    void OnPointerUp(const tw::UiPointerEvent&) override { log.push_back("up"); }
    void OnBeginDrag(const tw::UiPointerEvent&) override { log.push_back("begin"); }
    void OnDrag(const tw::UiPointerEvent& e) override {
        log.push_back("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(const tw::UiPointerEvent&) override { log.push_back("end"); }
};

// A canvas with a button at (100, 100)-(300, 200), the input room and the UI system; a whole-screen
// finger under the UI.
struct EventRig {
    // Has to be declared before system, which is built from ui.world: members are initialised in
    // the order of their declaration.
    UiFixture ui;
    tw::InputSystem input;
    tw::UiSystem system{ui.world};
    WholeScreen finger;
    tw::Image* buttonImage = nullptr;
    tw::Button* button = nullptr;
    int clicks = 0;

    EventRig() {
        // Done before the systems and the finger register, so that state left by an earlier test
        // cannot reach this one.
        tw::Input::Reset();
        ui.world.AddSystem(&input);
        ui.world.AddSystem(&system);
        tw::Input::AddPointerTarget(&finger);
        buttonImage = &ui.AddImage(ui.canvasNode, "Button", {100, 100}, {200, 100});
        button = buttonImage->GetNode()->AddComponent<tw::Button>();
        button->OnClick.Subscribe(this, [this] { ++clicks; });
        ui.world.Frame(0.02);  // lays the canvas out
    }
    ~EventRig() {
        // Input was given the address of a member, so the finger must be taken out before the rig
        // is gone.
        tw::Input::RemovePointerTarget(&finger);
        tw::Input::Reset();
    }
    // One event per frame: the press and the release of a Tap() are handled in two separate
    // frames, and the caller sees the outcome of each.
    void Event(tw::InputEvent::Kind kind, glm::vec2 at) {
        tw::InputEvent e;
        e.kind = kind;
        e.source = tw::PointerSource::Touch;
        e.position = at;
        tw::Input::Enqueue(e);
        ui.world.Frame(0.02);
    }
    void Tap(glm::vec2 at) {
        Event(tw::InputEvent::Kind::PointerDown, at);
        Event(tw::InputEvent::Kind::PointerUp, at);
    }
};

TEST(EventSystem, ATapOnAButtonClicksItAndNeverReachesTheFinger) {
    EventRig r;
    auto& button = r.button;
    auto& buttonImage = r.buttonImage;
    auto& clicks = r.clicks;
    auto& finger = r.finger;
    auto Event = [&](tw::InputEvent::Kind k, glm::vec2 p) { r.Event(k, p); };
    auto Tap = [&](glm::vec2 p) { r.Tap(p); };
    Event(tw::InputEvent::Kind::PointerDown, {150, 150});
    EXPECT_TRUE(button->IsPressed());
    // The tint has to equal PressedColor after the single frame that Event() runs, with no fade to
    // wait for.
    EXPECT_EQ(buttonImage->Tint, button->PressedColor);
    Event(tw::InputEvent::Kind::PointerUp, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(finger.downs, 0);
    // Beside the button the finger has it.
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(finger.downs, 1);
    EXPECT_EQ(finger.ups, 1);
    // Released elsewhere: no click.
    Event(tw::InputEvent::Kind::PointerDown, {150, 150});
    // Off the button, which ends at (300, 200), but still on the canvas.
    Event(tw::InputEvent::Kind::PointerMove, {390, 700});
    Event(tw::InputEvent::Kind::PointerUp, {390, 700});
    // Still the one click from the first press.
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, TheTopmostTargetTakesThePressAndSwitchesLetTouchesThrough) {
    // The expected counts are those after one tap at (150, 150). A pair of 0, 0 means that
    // something in the UI took the touch without a click.
    struct Case {
        const char* name;
        void (*setup)(EventRig&, tw::Image& cover);
        int clicks, fingerDowns;
    };
    const Case cases[] = {
        {"a cover drawn over the button takes it", [](EventRig&, tw::Image&) {}, 0, 0},
        {"a cover that is no raycast target lets it through",
         [](EventRig&, tw::Image& cover) { cover.RaycastTarget = false; }, 1, 0},
        {"a cover under a group that does not block lets it through",
         [](EventRig&, tw::Image& cover) {
             // The group sits on the cover's own node, so the button is not affected by it.
             cover.GetNode()->AddComponent<tw::CanvasGroup>()->BlocksRaycasts = false;
         },
         1, 0},
        {"an inactive cover lets it through",
         [](EventRig&, tw::Image& cover) { cover.GetNode()->SetActive(false); }, 1, 0},
        {"a switched-off raycaster hands the touch to the finger",
         [](EventRig& r, tw::Image&) { r.ui.raycaster->SetEnabled(false); }, 0, 1},
        {"a hidden canvas hands the touch to the finger",
         [](EventRig& r, tw::Image&) { r.ui.canvas->SetEnabled(false); }, 0, 1},
        {"a button that is not interactable still takes the touch, without a click",
         [](EventRig& r, tw::Image& cover) {
             // The cover has to go first. If it stayed, it would take the tap itself and give the
             // same 0, 0 without the button being tried.
             cover.GetNode()->SetActive(false);
             r.button->Interactable = false;
         },
         0, 0},
    };
    for (const Case& c : cases) {
        EventRig r;
        // Added after the button under the same parent, so it is drawn on top, and its (0,
        // 0)-(400, 400) contains the tap.
        tw::Image& cover = r.ui.AddImage(r.ui.canvasNode, "Cover", {0, 0}, {400, 400}, {0, 0, 0, 0.5f});
        c.setup(r, cover);
        // Lays out the new cover and lets the setup take effect before the touch arrives.
        r.ui.world.Frame(0.02);
        r.Tap({150, 150});
        EXPECT_EQ(r.clicks, c.clicks) << c.name;
        EXPECT_EQ(r.finger.downs, c.fingerDowns) << c.name;
    }
}

TEST(EventSystem, DragsGoToTheDragHandlerAndCancelTheClickUnderneath) {
    EventRig r;
    // A scrolling list with a see-through background, the button inside it.
    tw::Image& background = r.ui.AddImage(r.ui.canvasNode, "List", {0, 0}, {400, 800}, {0, 0, 0, 0});
    auto* list = background.GetNode()->AddComponent<DragRecorder>();
    // As a child the button is drawn over the list instead of being covered by it. The list starts
    // at the canvas's bottom left corner, so the button stays at (100, 100)-(300, 200).
    r.button->GetNode()->SetParent(background.GetNode(), false);
    r.ui.world.Frame(0.02);
    r.Event(tw::InputEvent::Kind::PointerDown, {150, 150});
    r.Event(tw::InputEvent::Kind::PointerMove, {154, 150});  // under the threshold: no drag yet
    // Now 20 pixels from the press, which is past the threshold: this one move gives both "begin"
    // and the first "drag".
    r.Event(tw::InputEvent::Kind::PointerMove, {170, 150});
    r.Event(tw::InputEvent::Kind::PointerMove, {200, 160});
    r.Event(tw::InputEvent::Kind::PointerUp, {200, 160});
    // The button took the press; the drag went to the list, ended the button's press, and no click came.
    EXPECT_EQ(r.clicks, 0);
    EXPECT_FALSE(r.button->IsPressed());
    // No "down" or "up" here, because the press belonged to the button and not to the list.
    EXPECT_EQ(list->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    ASSERT_EQ(list->deltas.size(), 2u);
    // Measured from the previous event, not from the press: 170 - 154 = 16, where the press would
    // give 20.
    EXPECT_EQ(list->deltas[0], glm::vec2(16, 0));
    EXPECT_EQ(list->deltas[1], glm::vec2(30, 10));
    // A press beside the button lands on the list's background (alpha 0 still takes touches).
    list->log.clear();
    r.Tap({50, 600});
    EXPECT_EQ(list->log, (std::vector<std::string>{"down", "up"}));
    // Covers both gestures: neither the press on the button nor the one on the bare list got
    // through.
    EXPECT_EQ(r.finger.downs, 0);
}

}  // namespace

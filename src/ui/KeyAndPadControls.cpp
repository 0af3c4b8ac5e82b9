/*
 * Polls keys and pad on every CoreUpdate and turns a press into the matching carousel, button or
 * overlay call. StateController's state picks one handler per frame, with an open overlay taking
 * precedence over the carousel and the level. Within a panel the choice is kept as an index, not a
 * button, and is resolved against a freshly gathered list, so buttons may come and go between
 * frames. Begin has to collect the overlay controllers first, as the panel's buttons are found
 * through them.
 */
#include "ui/KeyAndPadControls.h"

#include <algorithm>

#include "core/CanvasController.h"
#include "core/GameCore.h"
#include "core/StateController.h"
#include "navigation/Scroller.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/BackButton.h"
#include "ui/DispenseButton.h"

namespace {

using tw::GamepadButton;
using tw::Input;
using tw::Key;

bool Pressed(std::initializer_list<Key> keys, std::initializer_list<GamepadButton> buttons) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKeyDown(k); }) ||
           std::any_of(buttons.begin(), buttons.end(),
                       [](GamepadButton b) { return Input::GetButtonDown(b); });
}

bool BackPressed() {
    return Pressed({Key::Escape}, {GamepadButton::East, GamepadButton::Back});
}
bool ConfirmPressed() {
    return Pressed({Key::Return}, {GamepadButton::Start});
}

// Goes through the button's own Click. Null is accepted, so callers can pass a GetComponent result
// unchecked.
void Press(tw::Button* button) {
    if (button && button->IsInteractable()) button->Click();
}

}  // namespace

void KeyAndPadControls::Begin() {
    LiveCoreObject::Begin();
    _overlayControllers.clear();
    std::vector<CanvasController*> controllers;
    if (const tw::Scene* scene = GetScene()) scene->GetComponentsInChildren(controllers, true);
    for (CanvasController* c : controllers)
        if (c->Overlay) _overlayControllers.emplace_back(c);
    ShowHighlight(nullptr);
}

void KeyAndPadControls::CoreUpdate() {
    const ::StateController* states = GameCore ? GameCore->StateController.Get() : nullptr;
    if (!states) return;
    if (states->CurrentOverlayState != states->NoOverlayState) {
        // Comparing with the remembered overlay catches a switch straight from one panel to
        // another. Without the reset, the old index would point at an unrelated button of the new
        // panel.
        if (_panelState != states->CurrentOverlayState) {
            _panelState = states->CurrentOverlayState;
            Choose(-1);
        }
        // Returning after this keeps the same press from also moving the carousel or working the
        // level behind the panel.
        InPanel();
        return;
    }
    // Runs once after a panel closes: the cleared string fails this test until another overlay
    // opens.
    if (!_panelState.empty()) {
        _panelState.clear();
        Choose(-1);
    }
    if (states->CurrentState == states->LevelsState)
        OnCarousel();
    else if (states->CurrentState == states->InGameState || states->CurrentState == states->TutorialState)
        InLevel();
}

void KeyAndPadControls::OnCarousel() {
    ::Scroller* carousel = GameCore->Scroller.Get();
    if (BackPressed()) {
        GameCore->StateController->ShowSettings();
        return;
    }
    // Back is handled above this test, so the settings open even with the carousel focused or
    // missing.
    if (!carousel || carousel->Focused) return;
    // The lower bound of 0 keeps the clamp range valid with no levels. With 5 levels last is 4, so
    // Right at groove 4 asks for clamp(5, 0, 4) = 4 and stays put.
    const int last = std::max(0, carousel->LevelCount() - 1);
    if (Pressed({Key::Left}, {GamepadButton::DpadLeft, GamepadButton::LeftShoulder}))
        carousel->GlideToGroove(std::clamp(carousel->TargetGroove() - 1, 0, last));
    else if (Pressed({Key::Right}, {GamepadButton::DpadRight, GamepadButton::RightShoulder}))
        carousel->GlideToGroove(std::clamp(carousel->TargetGroove() + 1, 0, last));
    else if (ConfirmPressed())
        carousel->Focus();  // only takes while settled
}

void KeyAndPadControls::InLevel() {
    if (ConfirmPressed()) {
        // While the coin button is not ready the press is dropped.
        if (BrassOwl::MenuUI::DispenseButton* coin = DispenseButton.Get(); coin && coin->Ready())
            Press(coin->GetNode()->GetComponent<tw::Button>());
    } else if (BackPressed()) {
        if (::BackButton* back = BackButton.Get()) Press(back->GetNode()->GetComponent<tw::Button>());
    }
}

void KeyAndPadControls::InPanel() {
    if (BackPressed()) {
        GameCore->StateController->HideOverlays();
        return;
    }
    const std::vector<tw::Button*> buttons = PanelButtons();
    if (buttons.empty()) return;
    const int count = static_cast<int>(buttons.size());
    // The choice wraps at both ends. With 3 buttons, Down from 2 gives 3 % 3 = 0 and Up from 0
    // gives (0 + 3 - 1) % 3 = 2; adding count first avoids a negative remainder. With nothing
    // chosen, Down starts at 0 and Up at 2.
    if (Pressed({Key::Down, Key::Tab}, {GamepadButton::DpadDown}))
        Choose(_chosen < 0 ? 0 : (_chosen + 1) % count);
    else if (Pressed({Key::Up}, {GamepadButton::DpadUp}))
        Choose(_chosen < 0 ? count - 1 : (_chosen + count - 1) % count);
    else if (Pressed({Key::Return}, {GamepadButton::Start, GamepadButton::South})) {
        // The index can also lie past the end when buttons have vanished since the choice was
        // made; the press then chooses the first button instead of reading out of bounds.
        if (_chosen < 0 || _chosen >= count)
            Choose(0);  // the first press shows where the choice stands
        else
            Press(buttons[static_cast<size_t>(_chosen)]);
    }
}

std::vector<tw::Button*> KeyAndPadControls::PanelButtons() const {
    std::vector<tw::Button*> out;
    for (const auto& ref : _overlayControllers) {
        const CanvasController* controller = ref.Get();
        // Controllers that are gone, inactive or not needed in the current state contribute no
        // buttons.
        if (!controller || !controller->GetNode()->ActiveInHierarchy() || !controller->CanvasIsNeeded())
            continue;
        std::vector<tw::Button*> found;
        controller->GetNode()->GetComponentsInChildren(found, false);
        for (tw::Button* b : found)
            if (b->IsActiveAndEnabled() && b->IsInteractable()) out.push_back(b);
    }
    return out;
}

// Gathers the list again on each call; an index that no longer fits gives null, not a neighbouring
// button.
tw::Button* KeyAndPadControls::Chosen() const {
    const std::vector<tw::Button*> buttons = PanelButtons();
    return _chosen >= 0 && _chosen < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(_chosen)]
                                                                      : nullptr;
}

void KeyAndPadControls::Choose(int index) {
    // Set before Chosen runs, which reads it. An index of -1 resolves to null and so hides the
    // frame.
    _chosen = index;
    ShowHighlight(Chosen());
}

void KeyAndPadControls::ShowHighlight(tw::Button* on) {
    tw::RectTransform* frame = Highlight.Get();
    if (!frame) return;
    tw::Node* node = frame->GetNode();
    if (!on) {
        node->SetActive(false);
        return;
    }
    // Framed as a child of the button: it is drawn by the button's canvas, over the button, at its size.
    node->SetParent(on->GetNode(), false);
    // Anchors at 0 and 1 stretch the frame over its parent, and SizeDelta adds 24 units to each
    // dimension: a 200 by 80 button gets a 224 by 104 frame.
    frame->AnchorMin = {0.0f, 0.0f};
    frame->AnchorMax = {1.0f, 1.0f};
    frame->AnchoredPosition = {0.0f, 0.0f};
    frame->SizeDelta = {24.0f, 24.0f};
    node->SetActive(true);
}

void KeyAndPadControls::Reflect(tw::TypeBuilder<KeyAndPadControls>& type) {
    type.Base<LiveCoreObject>()
        .Field("DispenseButton", &KeyAndPadControls::DispenseButton)
        .Field("BackButton", &KeyAndPadControls::BackButton)
        .Field("Highlight", &KeyAndPadControls::Highlight);
}

TW_REGISTER_COMPONENT(KeyAndPadControls)

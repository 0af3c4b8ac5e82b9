/*
 * Shows a panel of toggles and buttons and reports the answer. Show subscribes to the buttons on
 * its first call, then activates the node; a button press, or the release of a pointer press,
 * leads to Answer, which reads the toggles, hides the node and raises Completed. The subscriptions
 * last until OnDestroy, while the dialog is a pointer target only between OnEnable and OnDisable.
 */
#include "platform/services/ConsentDialog.h"

#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/services/ConsentToggle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tw {

void ConsentDialog::Wire() {
    if (wired_) return;
    wired_ = true;
    for (const Ref<Button>& b : ActionButtons)
        if (Button* button = b.Get()) button->OnClick.Subscribe(this, [this] { Answer(); });
    if (Button* dismiss = DismissButton.Get())
        dismiss->OnClick.Subscribe(this, [this] {
            // The member is read at press time, so each Show can change the rule without
            // subscribing again.
            if (dismissible_) Answer();
        });
}

void ConsentDialog::Show(bool dismissible) {
    Wire();
    dismissible_ = dismissible;
    if (Node* node = GetNode()) node->SetActive(true);
}

bool ConsentDialog::IsShowing() const {
    const Node* node = GetNode();
    return node && node->ActiveInHierarchy();
}

std::vector<ConsentToggle*> ConsentDialog::Toggles() const {
    std::vector<ConsentToggle*> out;
    if (const Node* node = GetNode()) node->GetComponentsInChildren(out, true);
    return out;
}

void ConsentDialog::SetActionButtonTitle(size_t index, std::string_view title) {
    if (index >= ActionButtons.size()) return;
    if (Button* button = ActionButtons[index].Get())
        if (Text* label = button->GetNode()->GetComponentInChildren<Text>(true)) label->SetText(title);
}

void ConsentDialog::Answer() {
    if (!IsShowing()) return;
    std::vector<ToggleResult> results;
    for (const ConsentToggle* t : Toggles())
        results.push_back({t->ToggleId, t->IsOn});
    // Hidden before the event, so a handler that calls Show again is not undone, and a second
    // press finds IsShowing false.
    if (Node* node = GetNode()) node->SetActive(false);
    Completed.Raise(*this, results);
}

void ConsentDialog::OnEnable() {
    Input::AddPointerTarget(this);
}

void ConsentDialog::OnDisable() {
    Input::RemovePointerTarget(this);
}

void ConsentDialog::OnDestroy() {
    for (const Ref<Button>& b : ActionButtons)
        if (Button* button = b.Get()) button->OnClick.UnsubscribeAll(this);
    if (Button* dismiss = DismissButton.Get()) dismiss->OnClick.UnsubscribeAll(this);
}

void ConsentDialog::Reflect(TypeBuilder<ConsentDialog>& type) {
    type.Field("ActionButtons", &ConsentDialog::ActionButtons)
        .Field("DismissButton", &ConsentDialog::DismissButton);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::ConsentDialog)

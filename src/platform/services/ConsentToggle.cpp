/*
 * Keeps a switch's IsOn state and its check node in step, subscribing to the Button on its own
 * node in Awake and unsubscribing in OnDestroy.
 */
#include "platform/services/ConsentToggle.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

namespace tw {

void ConsentToggle::Set(bool on) {
    IsOn = on;
    if (Node* check = Check.Get()) check->SetActive(on);
}

void ConsentToggle::Awake() {
    if (auto* button = GetComponent<Button>()) {
        button_ = button;
        button->OnClick.Subscribe(this, [this] { Flip(); });
    }
    // Brings the check node in line with the IsOn value set before Awake.
    Set(IsOn);
}

void ConsentToggle::OnDestroy() {
    if (Button* button = button_.Get()) button->OnClick.UnsubscribeAll(this);
}

void ConsentToggle::Reflect(TypeBuilder<ConsentToggle>& type) {
    type.Field("ToggleId", &ConsentToggle::ToggleId)
        .Field("IsOn", &ConsentToggle::IsOn)
        .Field("Check", &ConsentToggle::Check);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::ConsentToggle)

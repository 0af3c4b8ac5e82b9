/*
 * Turns pointer presses into OnClick and keeps the target graphic's tint in step with the button's
 * state. A pointer click and a click from code both go through Click, so both face the same
 * checks. The press flag is shared by the pointer handlers and ApplyTint, which Update reruns as
 * well.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"

namespace tw {

Graphic* Button::Target() const {
    if (Graphic* g = TargetGraphic.Get()) return g;
    return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

bool Button::IsInteractable() const {
    if (!Interactable) return false;
    // The walk starts at the button's own node, so a group beside the button counts too; a group
    // with IgnoreParentGroups is still checked itself before it ends the walk.
    for (const Node* n = GetNode(); n; n = n->Parent()) {
        if (const CanvasGroup* g = n->GetComponent<CanvasGroup>()) {
            if (!g->Interactable) return false;
            if (g->IgnoreParentGroups) break;
        }
    }
    return true;
}

void Button::ApplyTint() {
    if (Graphic* g = Target())
        g->Tint = !IsInteractable() ? DisabledColor : pressed_ ? PressedColor : NormalColor;
}

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) OnClick.Raise();
}

void Button::OnPointerDown(const UiPointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const UiPointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const UiPointerEvent&) {
    Click();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // Dropping the press here keeps a re-enabled button from starting out in PressedColor.
    pressed_ = false;
    if (Graphic* g = Target()) g->Tint = NormalColor;
}

// Interactable may change at any time (a canvas group above, game code): keep the tint in step.
void Button::Update() {
    ApplyTint();
}

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("Interactable", &Button::Interactable)
        .Field("TargetGraphic", &Button::TargetGraphic)
        .Field("NormalColor", &Button::NormalColor)
        .Field("PressedColor", &Button::PressedColor)
        .Field("DisabledColor", &Button::DisabledColor)
        .Method("Click", &Button::Click);
}

}  // namespace tw

TW_REGISTER_COMPONENT(tw::Button)

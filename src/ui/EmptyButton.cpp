/*
 * Forwards a press to the base button and adds nothing.
 */
#include "ui/EmptyButton.h"

void EmptyButton::DoThing() {
    UIButton::DoThing();
}

void EmptyButton::Reflect(tw::TypeBuilder<EmptyButton>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(EmptyButton)

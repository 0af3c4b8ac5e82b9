/*
 * Registers a button whose press is handled entirely by UIButton.
 */
#include "ui/DismissScoresButton.h"

void DismissScoresButton::Reflect(tw::TypeBuilder<DismissScoresButton>& type) {
    type.Base<UIButton>();
}

TW_REGISTER_COMPONENT(DismissScoresButton)

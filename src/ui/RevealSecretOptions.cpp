/*
 * Unlocking switches on each authored hidden node and skips references that no longer resolve; the
 * base class's Unlock is not called.
 */
#include "ui/RevealSecretOptions.h"

#include "platform/scene/Node.h"

namespace BrassOwl::MenuUI {

void RevealSecretOptions::Unlock() {
    _revealedButtons = HiddenButtons;
    for (const auto& node : _revealedButtons)
        if (tw::Node* n = node.Get()) n->SetActive(true);
}

void RevealSecretOptions::Reflect(tw::TypeBuilder<RevealSecretOptions>& type) {
    type.Base<SecretButton>().Field("HiddenButtons", &RevealSecretOptions::HiddenButtons);
}

}  // namespace BrassOwl::MenuUI

TW_REGISTER_COMPONENT(BrassOwl::MenuUI::RevealSecretOptions)

#pragma once
#include <vector>

#include "ui/SecretButton.h"

namespace BrassOwl::MenuUI {

// A secret button whose unlock switches its hidden options on instead of removing itself.
class RevealSecretOptions : public SecretButton {
public:
    std::vector<tw::Ref<tw::Node>> HiddenButtons;  // authored

    void Unlock() override;

    static void Reflect(tw::TypeBuilder<RevealSecretOptions>& type);

private:
    std::vector<tw::Ref<tw::Node>> _revealedButtons;
};

}  // namespace BrassOwl::MenuUI

#pragma once
#include "ui/UIButton.h"

// The consent dialog's link to the game's own privacy policy (PrivacyPolicyURLs), opened in the
// browser. Where no address is published the link removes its node, so no dead button is shown.
class PrivacyPolicyLink : public UIButton {
public:
    void PreInit() override;
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<PrivacyPolicyLink>& type);
};

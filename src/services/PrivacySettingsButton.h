#pragma once
#include "ui/UIButton.h"

// Reopens the consent dialog from the settings; gone where consent is known not to be required.
class PrivacySettingsButton : public UIButton {
public:
    void PreInit() override;
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<PrivacySettingsButton>& type);
};

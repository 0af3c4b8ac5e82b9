#pragma once
#include "ui/UIButton.h"

// Opens the game services' achievements screen, when the services are signed in and ready.
class OpenAndroidAchievementsButton : public UIButton {
public:
    void PreInit() override {}
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<OpenAndroidAchievementsButton>& type);
};

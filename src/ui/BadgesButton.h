#pragma once
#include "ui/UIButton.h"

// The badges (achievements) control: it only notes the tap in the log.
class BadgesButton : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<BadgesButton>& type);
};

#pragma once
#include "ui/UIButton.h"

// Erases all progress (after the player confirmed it: the button sits in a confirmation panel).
class ResetProgress : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<ResetProgress>& type);
};

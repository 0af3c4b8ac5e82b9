#pragma once
#include "ui/UIButton.h"

// Quits the application. Replaces the base button action: there is no overlay left to close.
class CloseGame : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<CloseGame>& type);
};

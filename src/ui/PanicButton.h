#pragma once
#include "ui/UIButton.h"

// The way out of a stuck ball: removes the level's ball (not a death, so no respawn), for a new coin.
class PanicButton : public UIButton {
public:
    void DoThing() override;
    void KillBall();

    static void Reflect(tw::TypeBuilder<PanicButton>& type);
};

#pragma once
#include "ui/UIButton.h"

// Back out of a level: in play, the ball goes (with its pop) and the carousel unfocuses; while the coin
// is on its way (no ball yet) the press does nothing at all. On the carousel it returns to the levels
// state. The base action runs last.
class BackButton : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<BackButton>& type);
};

#pragma once
#include "ui/UIButton.h"

// The other mobile platform's achievements button; on this platform it only writes to the log.
class GameCenterButton : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<GameCenterButton>& type);
};

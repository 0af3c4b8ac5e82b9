#pragma once
#include "ui/UIButton.h"

// A button that only runs the base action (closing the overlay when marked HideAfterClick).
class EmptyButton : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<EmptyButton>& type);
};

#pragma once
#include "ui/UIButton.h"

// A placeholder control with no action of its own.
class InsertCoin : public UIButton {
public:
    void DoThing() override;

    static void Reflect(tw::TypeBuilder<InsertCoin>& type);
};

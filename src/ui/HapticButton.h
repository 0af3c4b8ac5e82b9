#pragma once
#include "ui/UIButton.h"

// A test button of the haptics grid: plays an emphasis of Amp and Freq, whatever the haptics switch says.
class HapticButton : public UIButton {
public:
    float Amp = 0.0f;   // 0..1
    float Freq = 0.0f;  // 0..1

    void DoThing() override;

    static void Reflect(tw::TypeBuilder<HapticButton>& type);
};

#pragma once
#include "ui/UIButton.h"

// A control of the results display with no behaviour of its own.
class DismissScoresButton : public UIButton {
public:
    static void Reflect(tw::TypeBuilder<DismissScoresButton>& type);
};

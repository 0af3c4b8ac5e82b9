#pragma once
#include <vector>

#include "ui/UIButton.h"

// Switches parts of a panel on and off, after the base action: a confirmation row that replaces the
// button asking for it, and back.
class ToggleNodesButton : public UIButton {
public:
    std::vector<tw::Ref<tw::Node>> Show;  // authored: switched on
    std::vector<tw::Ref<tw::Node>> Hide;  // authored: switched off

    void DoThing() override;

    static void Reflect(tw::TypeBuilder<ToggleNodesButton>& type);
};

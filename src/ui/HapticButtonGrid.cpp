/*
 * Numbers the buttons found under its node on Awake and overwrites their authored Amp and Freq
 * from that index.
 */
#include "ui/HapticButtonGrid.h"

#include <vector>

#include "platform/scene/Node.h"
#include "ui/HapticButton.h"

void HapticButtonGrid::Awake() {
    std::vector<HapticButton*> buttons;
    GetNode()->GetComponentsInChildren(buttons, true);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Button 7 is column 2 of row 1: Amp 0.5, Freq 0.25.
        buttons[i]->Amp = static_cast<float>(i % Columns) * Step;
        buttons[i]->Freq = static_cast<float>(i / Columns) * Step;
    }
}

void HapticButtonGrid::Reflect(tw::TypeBuilder<HapticButtonGrid>&) {}

TW_REGISTER_COMPONENT(HapticButtonGrid)

#pragma once
#include <string>
#include <vector>

#include "core/LiveCoreObject.h"

namespace tw {
class Button;
class RectTransform;
}  // namespace tw
class BackButton;
class CanvasController;
namespace BrassOwl::MenuUI {
class DispenseButton;
}

// Keys and gamepad on top of the finger, as a desktop or handheld player expects. On the carousel
// Left/Right (D-pad, shoulders) pick a level, Enter/Start plays it, Escape/B opens the settings. In a
// level Enter/Start presses the coin button and Escape/B the back button. With a panel open Up/Down
// (D-pad) choose one of its buttons, framed by Highlight, Enter/Start/A press it, Escape/B close the panel.
// Space and the pad's A stay the whole-screen finger.
class KeyAndPadControls : public LiveCoreObject {
public:
    tw::Ref<BrassOwl::MenuUI::DispenseButton> DispenseButton;  // authored
    tw::Ref<::BackButton> BackButton;                          // authored
    tw::Ref<tw::RectTransform> Highlight;                      // authored: framed round the chosen button

    void Begin() override;
    void CoreUpdate() override;

    // The buttons of the open panel that a press can reach now, in hierarchy order.
    std::vector<tw::Button*> PanelButtons() const;
    // The chosen button of the open panel, or null before Up/Down chose one.
    tw::Button* Chosen() const;

    static void Reflect(tw::TypeBuilder<KeyAndPadControls>& type);

private:
    void OnCarousel();
    void InLevel();
    void InPanel();
    void Choose(int index);
    void ShowHighlight(tw::Button* on);

    std::vector<tw::Ref<CanvasController>> _overlayControllers;
    std::string _panelState;  // the overlay the choice belongs to
    int _chosen = -1;
};

#pragma once
#include <string>

#include "core/LiveCoreObject.h"
#include "platform/event/Event.h"

// The UI state machine: a main state (which screen) and an overlay state (which pop-up lies over it), both
// plain strings. The names are authored, one field per state; readers compare against those fields, never
// against literals. Changing a state to a new value raises its event after both fields of the pair are set.
class StateController : public LiveCoreObject {
public:
    std::string CurrentState;  // the authored starting value until the boot sets the first state
    std::string PreviousState;
    std::string CurrentOverlayState;
    std::string PreviousOverlayState;

    // Authored names; pairwise distinct, and NoOverlayState distinct from every overlay.
    std::string LevelsState = "Levels";
    std::string InGameState = "InGame";
    std::string TutorialState = "Tutorial";
    std::string PanicState = "Panic";
    std::string ExtrasState = "Extras";
    std::string SettingsState = "Settings";
    std::string BadgeState = "Badges";
    std::string AdState = "Ad";
    std::string NoOverlayState = "NoOverlay";

    tw::Event<> StateChanged;
    tw::Event<> OverlayStateChanged;

    // Setting a state to its current value changes nothing and raises nothing.
    void SetState(const std::string& state);
    void SetOverlayState(const std::string& state);

    void GoToLevels() { SetState(LevelsState); }
    void FocusOnLevel() { SetState(InGameState); }
    void StartTutorial() { SetState(TutorialState); }
    void ShowPanicOption() { SetOverlayState(PanicState); }
    void ShowExtrasPopup() { SetOverlayState(ExtrasState); }
    void ShowSettings() { SetOverlayState(SettingsState); }
    void ShowAd() { SetOverlayState(AdState); }
    void ShowBadges() { SetOverlayState(BadgeState); }
    void HideOverlays() { SetOverlayState(NoOverlayState); }

    // No overlay at start; the main state is left for the boot to set in the Begin phase, after every
    // listener has subscribed.
    void PreInit() override;

    static void Reflect(tw::TypeBuilder<StateController>& type);
};
